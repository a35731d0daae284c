#pragma once
// The caption a person reads beside a field of the main window, for the
// messages that name a field ("Nota Fiscal" for eNF, "30 dias" for
// VlCalculado2). The form file places captions as separate labels, so the
// link between a field and its caption is kept here.
#include <string>

namespace workspace {

// The field's caption; a control without one gives its own name.
std::string FieldCaption(const std::string& controlName);

}  // namespace workspace

#pragma once
// A fixture for tests of the main window without a database: the headless
// front end stands in for the window system (its message boxes answered
// from a script) and the process state starts fresh; both are put back
// after each test. `Base` is the gtest fixture to extend (a parameterised
// one for a table of cases).
#include <gtest/gtest.h>

#include "ui/HeadlessFrontEnd.h"
#include "workspace/ProcessState.h"

namespace testsupport {

template <class Base = testing::Test>
class HeadlessWindow : public Base {
 protected:
  void SetUp() override {
    ui::setFrontEnd(&frontEnd_);
    workspace::state() = {};
  }
  void TearDown() override {
    ui::setFrontEnd(nullptr);
    workspace::state() = {};
  }
  ui::HeadlessFrontEnd frontEnd_;
};

}  // namespace testsupport

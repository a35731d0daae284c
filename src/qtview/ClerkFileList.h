#pragma once
// The file dialog's list in the clerk's language whatever the desktop's:
// Qt's file system model writes sizes and dates in the system's locale and
// file types in the MIME database's default language. This proxy over it
// writes sizes with a decimal comma ("50,74 kB"), dates as dd/mm/aaaa and
// the types of the files the plug-in opens and saves in Portuguese.
#include <QIdentityProxyModel>

namespace qtview {

class ClerkFileList : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override;
};

}  // namespace qtview

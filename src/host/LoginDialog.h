#pragma once
// The host's login: user name and password, asked at start.
#include <QDialog>

class QLineEdit;

namespace host {

class LoginDialog : public QDialog {
 public:
  // The user field starts with `user`; the password field always starts
  // empty.
  LoginDialog(const QString& user, const QString& database, QWidget* parent = nullptr);
  QString user() const;
  QString password() const;

 private:
  QLineEdit* user_;
  QLineEdit* password_;
};

}  // namespace host

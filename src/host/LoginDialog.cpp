/*
 * Asks for the user name and password and shows the database for information only. The constructor
 * wires the two buttons to accept and reject; the caller runs the dialog, checks its result and
 * then reads user() and password(), which take the text straight from the fields, so the dialog
 * must still exist at that point.
 */
#include "host/LoginDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace host {

LoginDialog::LoginDialog(const QString& user, const QString& database, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("VOQ - Entrada no sistema"));
  setObjectName(QStringLiteral("LoginDialog"));
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("<b>VOQ Retaguarda</b>"), this);
  layout->addWidget(title);
  auto* form = new QFormLayout;
  user_ = new QLineEdit(user, this);
  user_->setObjectName(QStringLiteral("user"));
  password_ = new QLineEdit(this);
  password_->setObjectName(QStringLiteral("password"));
  password_->setEchoMode(QLineEdit::Password);
  form->addRow(QStringLiteral("Usuário:"), user_);
  form->addRow(QStringLiteral("Senha:"), password_);
  auto* db = new QLabel(database.isEmpty() ? QStringLiteral("(nenhum banco configurado)") : database, this);
  db->setTextInteractionFlags(Qt::TextSelectableByMouse);
  form->addRow(QStringLiteral("Banco:"), db);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Entrar"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
  // Only the captions were changed: the buttons keep their standard roles, and these decide which
  // of the two signals a click sends.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  if (user.isEmpty())
    user_->setFocus();
  else
    password_->setFocus();
  setMinimumWidth(360);
}

// Blanks around the name are dropped, so " ana " gives "ana"; the password is returned exactly as
// typed, since a blank may belong to it.
QString LoginDialog::user() const { return user_->text().trimmed(); }
QString LoginDialog::password() const { return password_->text(); }

}  // namespace host

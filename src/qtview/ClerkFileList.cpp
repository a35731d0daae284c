/*
 * Supplies the display text of the size, type and date columns itself and hands every other
 * request to the base proxy. data() maps the index back to the source model to reach the file, and
 * typeOf() words its type.
 */
#include "qtview/ClerkFileList.h"

#include <QFileInfo>
#include <QFileSystemModel>

#include "qtview/Convert.h"

namespace qtview {

namespace {

// The columns of the file system model.
enum Column { Name = 0, Size = 1, Type = 2, Modified = 3 };

// The type's name as a Brazilian Windows names it: the known kinds by
// name, any other "Arquivo XYZ".
QString typeOf(const QFileInfo& info) {
  // Tested before the suffix, so a folder called "notas.xml" is still a folder.
  if (info.isDir()) return QStringLiteral("Pasta de arquivos");
  // Only the part after the last dot counts, in lower case: "NOTA.XML" matches "xml".
  const QString suffix = info.suffix().toLower();
  struct Kind {
    const char* suffix;
    const char* name;
  };
  static const Kind kinds[] = {
      {"xml", "Documento XML"},
      {"xlsx", "Planilha do Microsoft Excel"},
      {"xls", "Planilha do Microsoft Excel 97-2003"},
      {"csv", "Arquivo de valores separados por vírgulas"},
      {"txt", "Documento de texto"},
      {"log", "Documento de texto"},
      {"ini", "Parâmetros de configuração"},
      {"fdb", "Banco de dados Firebird"},
  };
  for (const Kind& k : kinds)
    if (suffix == QLatin1String(k.suffix)) return QString::fromUtf8(k.name);
  return suffix.isEmpty() ? QStringLiteral("Arquivo") : QStringLiteral("Arquivo ") + suffix.toUpper();
}

}  // namespace

QVariant ClerkFileList::data(const QModelIndex& index, int role) const {
  // Null when the source is another kind of model; the base class then answers.
  const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
  if (!files || role != Qt::DisplayRole || !index.isValid() || index.column() == Name)
    return QIdentityProxyModel::data(index, role);
  const QFileInfo info = files->fileInfo(mapToSource(index));
  switch (index.column()) {
    case Size:
      if (info.isDir()) return QString();
      // The traditional format divides by 1024 yet writes kB: 51958 bytes give "50,74 kB".
      return clerkLocale().formattedDataSize(info.size(), 2, QLocale::DataSizeTraditionalFormat);
    case Type: return typeOf(info);
    case Modified: return clerkLocale().toString(info.lastModified(), QStringLiteral("dd/MM/yyyy HH:mm"));
    default: return QIdentityProxyModel::data(index, role);
  }
}

}  // namespace qtview

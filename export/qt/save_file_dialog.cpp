#include "export/qt/save_file_dialog.h"

#include "text/qt/gbk_qstring.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

namespace velmora {

namespace {

// "txt" of "*.txt"; empty for a pattern that names no one extension.
QString SuffixOfPattern(QString const& pattern)
{
    if (!pattern.startsWith("*.") || pattern.contains(';') || pattern.indexOf('*', 1) >= 0)
        return {};
    return pattern.mid(2);
}

// Whether the dialog asks before the file at chosen is replaced: only for a name whose
// extension is that of a type the dialog asks for (the caller asks for the others).
bool DialogAsksBeforeReplacing(SaveFileRequest const& request, QString const& chosen)
{
    if (!request.confirm_overwrite)
        return false;
    QString const suffix = QFileInfo(chosen).suffix();
    for (auto const& filter : request.filters) {
        QString const own = SuffixOfPattern(ToQString(filter.pattern));
        if (!own.isEmpty() && own.compare(suffix, Qt::CaseInsensitive) == 0)
            return filter.overwrite == OverwriteQuestion::Dialog;
    }
    return request.filters.empty() || request.filters.front().overwrite == OverwriteQuestion::Dialog;
}

// A save dialog that refuses a file in a folder that does not exist, when the request asks
// for that: Qt's own dialog would accept the name and the write would fail after it. It asks
// before a file is replaced only for the types whose question is the dialog's.
class SaveFileDialog final : public QFileDialog {
public:
    SaveFileDialog(QWidget* owner, SaveFileRequest const& request)
        : QFileDialog(owner)
        , m_request(request)
    {
    }

protected:
    void accept() override
    {
        QStringList const files = selectedFiles();
        if (!files.isEmpty())
            setOption(DontConfirmOverwrite, !DialogAsksBeforeReplacing(m_request, files.constFirst()));
        if (m_request.folder_must_exist && !files.isEmpty()) {
            QFileInfo const chosen(files.constFirst());
            if (!chosen.isDir() && !chosen.dir().exists()) {
                // Qt's own words for a missing folder, in the window's language.
                QString const message = QCoreApplication::translate("QFileDialog",
                    "%1\nDirectory not found.\nPlease verify the correct directory name was given.");
                QMessageBox::warning(
                    this, windowTitle(), message.arg(QDir::toNativeSeparators(chosen.absolutePath())));
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    SaveFileRequest const& m_request;
};

}

void ConfigureSaveDialog(QFileDialog& dialog, SaveFileRequest const& request)
{
    dialog.setWindowTitle(ToQString(request.title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A save dialog refuses a folder that does not exist; AnyFile still lets a new name in.
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    QStringList suffixes;
    for (auto const& filter : request.filters) {
        filters << ToQString(filter.display_name) + " (" + ToQString(filter.pattern) + ")";
        suffixes << SuffixOfPattern(ToQString(filter.pattern));
    }
    dialog.setNameFilters(filters);
    // A name typed without an extension gets the chosen type's: the CSV type saves x as x.csv.
    QString const default_suffix = ToQString(request.default_extension);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog, filters, suffixes, default_suffix](QString const& chosen) {
            qsizetype const index = filters.indexOf(chosen);
            bool const own = index >= 0 && !suffixes[index].isEmpty();
            dialog.setDefaultSuffix(own ? suffixes[index] : default_suffix);
        });
    dialog.setDirectory(QString::fromStdU16String(request.initial_directory.u16string()));
    dialog.selectFile(ToQString(request.default_name));
    dialog.setDefaultSuffix(ToQString(request.default_extension));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirm_overwrite);
}

QtSaveFileChooser::QtSaveFileChooser(QWidget* owner)
    : m_owner(owner)
{
}

std::filesystem::path QtSaveFileChooser::ChooseSaveFile(SaveFileRequest const& request)
{
    QWidget* owner = QApplication::activeWindow();
    SaveFileDialog dialog(owner ? owner : m_owner, request);
    ConfigureSaveDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return std::filesystem::path(dialog.selectedFiles().constFirst().toStdU16String());
}

}

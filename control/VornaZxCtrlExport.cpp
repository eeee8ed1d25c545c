// The exports of the current board page: the user picks a path, the document writes the file,
// and the page counts as saved only when the whole file was written.
#include "control/VornaZxCtrl.h"

#include "control/WaitCursor.h"
#include "documents/document/IkoDoc.h"
#include "frame/IkoMain.h"
#include "platform/CmdTarget.h"

#include <QFileDialog>

namespace {

struct ExportKind {
    UINT id;
    const char16_t* title;
    const char16_t* filter;
    const char16_t* extension;
};

constexpr ExportKind kExports[] = {
    {CVornaZxCtrl::kExportWordId, u"导出MsWord文件", u"MsOffice文档文件(*.doc)", u"doc"},
    {CVornaZxCtrl::kExportPdfId, u"导出Acrobat文件", u"Acrobat文件(*.pdf)", u"pdf"},
    {CVornaZxCtrl::kExportHtmlId, u"导出网页文件", u"网页文件(*.htm)", u"htm"},
};

// The document's title without a three-letter extension: "notes.rtf" proposes "notes".
CString ProposedName(const CString& title) {
    const int length = title.GetLength();
    if (length > 4 && title[length - 4] == u'.')
        return title.Left(length - 4);
    return title;
}

// The chosen file's name without folder and extension: the web page's title.
CString FileTitle(const CString& path) {
    const std::u16string& text = path.Str();
    const size_t slash = text.rfind(u'/');
    const std::u16string name = slash == std::u16string::npos ? text : text.substr(slash + 1);
    return CString(name.substr(0, name.rfind(u'.')));
}

} // namespace

void CVornaZxCtrl::OnUpdateExport(CCmdUI* ui) {
    ui->Enable(GetEnableMode());
}

BOOL CVornaZxCtrl::RunSaveFileDialog(const SaveFileRequest& request, CString* path) {
    if (m_fnSaveFile)
        return m_fnSaveFile(request, path);
    QFileDialog dialog(GetDialogParent(), request.title.ToQString());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(request.filter.ToQString());
    dialog.setDefaultSuffix(request.extension.ToQString());
    dialog.selectFile(request.proposedName.ToQString());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return FALSE;
    *path = CString::FromQString(dialog.selectedFiles().first());
    return TRUE;
}

void CVornaZxCtrl::OnExport(UINT id) {
    CIkoMain* frame = GetActiveFrame();
    CIkoDoc* document = GetActiveDocument();
    const ExportKind* kind = nullptr;
    for (const ExportKind& k : kExports)
        kind = k.id == id ? &k : kind;
    if (!frame || !document || !document->IsWordDoc() || !kind)
        return;
    SetActiveState(FALSE);
    frame->KillRefreshTimer();
    CString path;
    if (RunSaveFileDialog(
            {kind->title, kind->filter, kind->extension, ProposedName(document->GetName())},
            &path)) {
        BOOL written = FALSE;
        {
            CWaitCursor wait;
            if (id == kExportWordId)
                written = document->ExportRtf(path);
            else if (id == kExportPdfId)
                written = document->ExportPdf(path);
            else
                written = document->ExportHtml(path, FileTitle(path));
        }
        // A page whose export failed keeps its changes marked as unsaved.
        if (written) {
            document->SetModifiedFlag(FALSE);
        } else {
            CString text;
            text.Format(u"文件<%s>导出失败", path.GetString());
            ShowMessage(text);
        }
    }
    frame->SetRefreshTimer();
    SetActiveState(TRUE);
    Activate();
}

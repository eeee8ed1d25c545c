// What opening a document makes of a board page, pinned: the Word and RTF fixtures and the
// 26-page Word document of the open benchmark (65 tables) are opened as the document menu
// opens them, and the page's stored form and every laid-out place (the page text's elements,
// the items, the table cells' text) must be what they were when tests/data/import/opened-pages.txt
// was written. A change of the import's speed must leave them as they are. With
// VZX_WRITE_GOLDEN=1 the file is written instead; do that only for a change meant to alter the
// page, after looking at the pages.
#include "../documents/BoardFixture.h"
#include "TestSupport.h"
#include "objects/boxes/TableItem.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "richtext/tables/TableModel.h"
#include "richtext/text/TableCell.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

constexpr char kGolden[] = "import/opened-pages.txt";

void AddInts(QCryptographicHash* hash, std::initializer_list<int> values) {
    for (int v : values)
        hash->addData(QByteArrayView(reinterpret_cast<const char*>(&v), sizeof v));
}

void AddElementPlaces(CElementBlock& block, QCryptographicHash* hash) {
    for (int i = 0; i < block.GetCount(); ++i) {
        const CInlineElement* e = block.GetElement(i);
        AddInts(hash, {e->GetKind(), e->m_x, e->GetY(), e->m_nWidth, e->m_nHeight, e->m_nAscent,
                       e->GetLineTop(), e->m_nLineHeight, e->m_nSelWidth});
    }
}

void AddTablePlaces(CTableModel& model, QCryptographicHash* hash) {
    AddInts(hash, {model.GetWidth(), model.GetHeight()});
    for (int w : model.GetColumnWidths())
        AddInts(hash, {w});
    for (int h : model.GetRowHeights())
        AddInts(hash, {h});
    for (int row = 0; row < model.GetRowCount(); ++row) {
        for (int column = 0; column < model.GetColumnCount(); ++column) {
            if (CTableCell* cell = model.GetCellAt(row, column))
                AddElementPlaces(*cell, hash);
        }
    }
}

bool IsGuidUnit(const QByteArray& bytes, qsizetype at, int index) {
    const char c = bytes[at + 2 * index];
    if (bytes[at + 2 * index + 1] != 0)
        return false;
    if (index == 8 || index == 13 || index == 18 || index == 23)
        return c == '-';
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// The stored bytes with every fresh name (a GUID text, UTF-16) replaced by its number in order
// of first appearance, so that one page stores the same twice.
QByteArray WithoutFreshNames(QByteArray bytes) {
    constexpr int kGuidUnits = 36;
    std::map<QByteArray, int> numbers;
    for (qsizetype at = 0; at + 2 * kGuidUnits <= bytes.size(); ++at) {
        int unit = 0;
        while (unit < kGuidUnits && IsGuidUnit(bytes, at, unit))
            ++unit;
        if (unit < kGuidUnits)
            continue;
        const QByteArray guid = bytes.mid(at, 2 * kGuidUnits);
        const int number = numbers.emplace(guid, static_cast<int>(numbers.size())).first->second;
        QByteArray replacement = QByteArray::number(number).leftJustified(2 * kGuidUnits, '.');
        bytes.replace(at, 2 * kGuidUnits, replacement);
        at += 2 * kGuidUnits - 1;
    }
    return bytes;
}

// "elements items pages paper margins stored-digest places-digest" of the opened page.
std::string OpenedPageSummary(vzxtest::Board& b) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        b.Page().Store(ar, 2);
        ar.Close();
    }
    const QByteArray stored =
        QCryptographicHash::hash(
            WithoutFreshNames(QByteArray(reinterpret_cast<const char*>(file.GetBuffer()),
                                         static_cast<qsizetype>(file.GetLength()))),
            QCryptographicHash::Sha1)
            .toHex();
    QCryptographicHash places(QCryptographicHash::Sha1);
    AddElementPlaces(b.Page(), &places);
    CItemList* items = b.Page().GetItems();
    for (int i = 0; i < items->GetCount(); ++i) {
        CRect bound;
        items->GetAt(i)->GetBoundRect(&bound);
        AddInts(&places, {bound.left, bound.top, bound.right, bound.bottom});
        if (auto* table = dynamic_cast<CTableItem*>(items->GetAt(i)))
            AddTablePlaces(*table->GetModel(), &places);
    }
    const CWordDoc& doc = b.Doc();
    return std::to_string(b.Count()) + ' ' + std::to_string(items->GetCount()) + ' ' +
           std::to_string(b.Page().GetPageCount()) + ' ' + std::to_string(doc.m_nPageWidth) + 'x' +
           std::to_string(doc.m_nPageHeight) + ' ' + std::to_string(doc.m_nLeftMargin) + ',' +
           std::to_string(doc.m_nRightMargin) + ',' + std::to_string(doc.m_nTopMargin) + ',' +
           std::to_string(doc.m_nBottomMargin) + ' ' + stored.toStdString() + ' ' +
           places.result().toHex().toStdString();
}

std::map<std::string, std::string> ReadGolden() {
    std::map<std::string, std::string> lines;
    QFile file(QString::fromStdString(vzxtest::TestDataPath(kGolden)));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        const qsizetype space = line.indexOf(' ');
        if (space > 0)
            lines[line.left(space).toStdString()] = line.mid(space + 1).toStdString();
    }
    return lines;
}

TEST(OpenedPage, StoresAndLaysOutAsWhenItWasPinned) {
    const char* const documents[] = {
        "import/formatted.doc",
        "import/libreoffice.doc",
        "import/notes.doc",
        "import/pictures.doc",
        "import/table.doc",
        "import/formatted.rtf",
        "import/libreoffice.rtf",
        "import/notes.rtf",
        "import/pictures.rtf",
        "import/table.rtf",
        "../../bench/data/tables-document.doc",
    };
    std::map<std::string, std::string> summaries;
    for (const char* name : documents) {
        vzxtest::Board b;
        ASSERT_TRUE(b.Doc().OpenFile(CString::FromUtf8(vzxtest::TestDataPath(name)))) << name;
        summaries[name] = OpenedPageSummary(b);
    }
    if (qEnvironmentVariableIntValue("VZX_WRITE_GOLDEN") == 1) {
        QFile file(QString::fromStdString(vzxtest::TestDataPath(kGolden)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
        for (const auto& [name, summary] : summaries)
            file.write((name + ' ' + summary + '\n').c_str());
        return;
    }
    const std::map<std::string, std::string> golden = ReadGolden();
    for (const auto& [name, summary] : summaries) {
        const auto found = golden.find(name);
        ASSERT_NE(found, golden.end()) << name << " is not in " << kGolden;
        EXPECT_EQ(summary, found->second) << name;
    }
}

} // namespace

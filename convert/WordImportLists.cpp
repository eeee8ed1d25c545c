// The Word import's list labels: bullets and numbers written in front of list paragraphs,
// counted per list and level.
#include "convert/ImportSink.h"
#include "convert/WordImportState.h"
#include "convert/WordImportText.h"

#include <algorithm>

namespace {

// Builds the label of a list paragraph and hands it to the sink as ordinary text. Each numbered
// list has a record, found by its id, with one counter per level. The counters and the previous
// numbered paragraph's list and level carry over between calls, so paragraphs must come in
// document order.
constexpr int kBulletFormat = 23;

} // namespace

void CWordImport::ListLabel(const WordParagraph& p) {
    if (!p.listParagraph || !p.list.present)
        return;
    const WordListLevel& info = p.list;
    const DWORD listId = info.id;
    const int level = std::clamp(info.level, 0, kListLevels - 1);
    const bool bullet = info.format == kBulletFormat ||
                        (info.format == 0 && info.start == 0 && !info.text.IsEmpty());
    if (bullet) {
        // Bullets return before the counters and the previous list are touched, so a bullet
        // between two numbered paragraphs does not disturb their numbering.
        if (InTextArea())
            CImportSink::AddText(m_strEastAsianFace, m_strLatinFace, u"\u25CF  ");
        return;
    }
    CString prefix;
    CString suffix;
    SplitListLevelText(info.text, &prefix, &suffix);
    auto found = std::find_if(m_lists.begin(), m_lists.end(),
                              [&](const ListRecord& r) { return r.id == listId; });
    if (found == m_lists.end()) {
        // A list beyond the records kept gets no label.
        if (static_cast<int>(m_lists.size()) >= kMaxLists)
            return;
        ListRecord record;
        record.id = listId;
        // Counters are kept one below the start value: a start of 1 is stored as 0, a start of 5
        // as 4.
        record.counters[static_cast<size_t>(level)] = std::clamp(info.start, 0, 0x7FFF) - 1;
        m_lists.push_back(record);
        found = m_lists.end() - 1;
    }
    ListRecord& record = *found;
    if (m_bHasPrevList && level > m_nPrevLevel) {
        const auto previous =
            std::find_if(m_lists.begin(), m_lists.end(),
                         [&](const ListRecord& r) { return r.id == m_nPrevListId; });
        if (previous != m_lists.end()) {
            const ListRecord from = *previous;
            // Going deeper takes over the previous list's counters from level 1 on and zeroes the
            // newly entered ones: from level 0 to level 2, nothing is copied and counters 1 and 2
            // become 0.
            for (int l = 1; l <= m_nPrevLevel; ++l)
                record.counters[static_cast<size_t>(l)] = from.counters[static_cast<size_t>(l)];
            for (int l = m_nPrevLevel + 1; l <= level; ++l)
                record.counters[static_cast<size_t>(l)] = 0;
        }
    }
    m_bHasPrevList = true;
    m_nPrevListId = listId;
    m_nPrevLevel = level;
    CString label = prefix;
    const CString own = FormatListNumber(info.format, record.counters[static_cast<size_t>(level)]);
    if (level == 0) {
        label += own + suffix;
    } else if (own.GetLength() + suffix.GetLength() < info.text.GetLength()) {
        for (int l = 0; l <= level; ++l) {
            label += FormatListNumber(info.format, record.counters[static_cast<size_t>(l)]);
            label += suffix;
        }
    } else {
        label += own + suffix;
    }
    label += u"  ";
    ++record.counters[static_cast<size_t>(level)];
    CImportSink::AddText(m_strEastAsianFace, m_strLatinFace, label);
}

#include "host/RandomDraw.h"

#include <QStringList>

namespace {

// The page window of a twin control (710 x 500 pixels) with its bars and no side pane.
constexpr int kPageWidth = 690;
constexpr int kPageHeight = 400;

const QStringList& Words() {
    static const QStringList words = {
        "the",  "board",    "Whiteboard", "VornaZx", "x",    "1234567890", "a.b,c;d",  "(x)",
        "白板", "中文",     "测试",       "第一段",  "，",   "。",         "、",       "“引号”",
        "汉字", "混排",     "Ωμέγα",      "é",       "ǹ",    "€",          "~!@$%^&*", "😀",
        "𠀀",   "ｆｕｌｌ", "　",         "\t",      "WWWW", "iiii",       "-",        "_"};
    return words;
}

} // namespace

uint64_t CRandomDraw::Next() {
    m_state += 0x9E3779B97F4A7C15ull;
    uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void CRandomDraw::SetHolder(CTwinRelay::Side side) {
    if (side != m_holder) {
        m_paneShown[m_holder] = false;
        m_penShown[m_holder] = false;
    }
    m_holder = side;
}

int CRandomDraw::Below(int count) {
    return count < 1 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(count));
}

int CRandomDraw::Between(int first, int last) {
    return first + Below(last - first + 1);
}

QPoint CRandomDraw::TablePoint() {
    if (m_tableBox.isEmpty())
        return QPoint(X(), Y());
    return QPoint(m_tableBox.left() + Below(m_tableBox.width()),
                  m_tableBox.top() + Below(m_tableBox.height()));
}

QString CRandomDraw::Text() {
    // Mostly a few words; sometimes one character, sometimes a long run over several lines.
    const int count = Chance(10) ? 1 : Chance(4) ? Between(30, 150) : Between(1, 8);
    QString text;
    for (int i = 0; i < count; ++i) {
        if (i > 0 && Chance(70))
            text += QLatin1Char(' ');
        text += Words()[Below(static_cast<int>(Words().size()))];
    }
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text.isEmpty() ? QStringLiteral("x") : text;
}

int CRandomDraw::X() {
    return Chance(15) ? Pick({-5, 0, 1, kPageWidth - 1, kPageWidth, kPageWidth + 40})
                      : Below(kPageWidth);
}

int CRandomDraw::Y() {
    return Chance(15) ? Pick({-5, 0, 1, kPageHeight - 1, kPageHeight, kPageHeight + 40})
                      : Below(kPageHeight);
}

#include "FuzzSupport.h"

#include "platform/Archive.h"

#include <QApplication>

#include <vector>

namespace vzxfuzz {

namespace {

std::vector<std::function<void()>>& TeardownWork() {
    static std::vector<std::function<void()>> work;
    return work;
}

} // namespace

void EnsureApplication() {
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "vornazx-fuzz";
    static char* argv[] = {name, nullptr};
    // Never deleted: a libFuzzer run ends in exit, where Qt's own statics go before a static
    // application would, and its destructor would then meet their remains.
    static QApplication* application = new QApplication(argc, argv);
    static_cast<void>(application);
}

void AtTeardown(std::function<void()> work) {
    TeardownWork().push_back(std::move(work));
}

void RunTeardown() {
    std::vector<std::function<void()>> work = std::move(TeardownWork());
    TeardownWork().clear();
    for (auto it = work.rbegin(); it != work.rend(); ++it)
        (*it)();
}

int LoadItemList(FuzzDoc& doc, const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const int schema = data[0] % 3 + 1;
    try {
        CMemFile file(data + 1, size - 1);
        CArchive ar(&file, CArchive::load);
        doc.m_pageSet.m_list.Load(ar, schema);
    } catch (const CException&) {
        return 0;
    }
    return schema;
}

} // namespace vzxfuzz

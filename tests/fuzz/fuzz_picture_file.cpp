// Writes arbitrary bytes to a picture file (the first byte picks its extension) and loads it
// as a picture, as opening a picture file from disk does.
#include "FuzzSupport.h"

#include "objects/gdi/FileUtils.h"
#include "objects/pictures/PictureObject.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    vzxfuzz::EnsureApplication();
    static const char16_t* const kExtensions[] = {u".bmp", u".gif", u".jpg", u".png", u".tif",
                                                  u".tga", u".pcx", u".ico", u".wmf", u".emf"};
    const CString path = GetTempFolder() + u"fuzz-picture" + kExtensions[data[0] % 10];
    {
        QFile file(path.ToQString());
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char*>(data + 1), static_cast<qint64>(size - 1));
    }
    CPictureObject picture;
    picture.Load(path);
    DeleteFileForce(path);
    return 0;
}

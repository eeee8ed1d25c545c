// Feeds arbitrary bytes to the archive's string reader (wide and narrow forms, bounded and
// not) and to the code page 936 conversion in both directions.
#include "FuzzSupport.h"

#include "platform/Archive.h"
#include "platform/Codepage936.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const uint8_t* rest = data + 1;
    const size_t length = size - 1;
    switch (data[0] % 3) {
    case 0:
    case 1:
        try {
            CMemFile file(rest, length);
            CArchive ar(&file, CArchive::load);
            CString text;
            while (ar.RemainingBytes() > 0) {
                if (data[0] % 3 == 0)
                    ar >> text;
                else
                    ar.ReadString(text, 64);
            }
        } catch (const CException&) {
        }
        break;
    default: {
        const CString wide = Cp936ToUtf16(reinterpret_cast<const char*>(rest), length);
        Utf16ToCp936(wide);
        break;
    }
    }
    return 0;
}

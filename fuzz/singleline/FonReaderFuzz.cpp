// The .fon reader and the vector font conversion on arbitrary bytes.
#include "singleline/FonFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const singleline::FonFile font(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    font.faceName();
    if (!font.IsValidVectorFont())
        return 0;
    singleline::FontStore store;
    singleline::convertVectorFont(font, store);
    return 0;
}

// The .mlf reader on arbitrary bytes: no crash, no allocation beyond what the
// input can hold, and whatever it keeps writes back as a well-formed file.
#include "singleline/MlfFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    singleline::FontStore font;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const singleline::MlfReadResult result = singleline::readMlf(bytes, font, QStringLiteral("Unbekannt"));
    if (result.status == singleline::MlfStatus::NotAFont)
        return 0;
    // A kept font holds no more records than the input had room for.
    if (font.segmentCount() * singleline::kMlfRecordSize > size)
        std::abort();
    singleline::FontStore again;
    if (singleline::readMlf(singleline::writeMlf(font), again, QString()).status != singleline::MlfStatus::Loaded)
        std::abort();
    return 0;
}

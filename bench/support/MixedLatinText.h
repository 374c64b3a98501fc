#pragma once

#include <QString>
#include <QStringList>

#include <iterator>
#include <random>

namespace bench {

// 10,000 characters of mixed Latin text: words of two languages, capitals,
// digits, punctuation and umlauts, the same every run, so figures of
// different programs and runs stay comparable.
inline QString mixedLatinText()
{
    static const char* const words[] = {
        "Schild", "Gravur", "fräsen", "Buchstabe", "Umriss", "Kreisbogen", "sign", "engraving", "router",
        "Quality", "Öffnung", "Größe", "Straße", "THE", "QUICK", "brown", "fox", "jumps", "over", "lazy",
        "dog", "2024", "Nr.", "12,5", "mm", "(CNC)", "&", "@", "Maße:", "Würfel", "jagt", "Xylophon"};
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(words) - 1);
    QString text;
    while (text.size() < 10000) {
        text += QString::fromUtf8(words[pick(random)]);
        text += QLatin1Char(' ');
    }
    text.truncate(10000);
    return text;
}

// The same text cut into lines of `width` characters.
inline QStringList mixedLatinLines(qsizetype width)
{
    const QString text = mixedLatinText();
    QStringList lines;
    for (qsizetype i = 0; i < text.size(); i += width)
        lines << text.mid(i, width);
    return lines;
}

} // namespace bench

/*
 * Turns the outcome of a font choice into the icon and translated text of a message box, with no
 * message for a clean load. Most texts end with the file's path in parentheses; the width-font
 * helpers build the editor's label from the same table of UI texts.
 */
#include "singleline/FontMessages.h"

#include "texttable/MessageLists.h"
#include "texttable/TextTable.h"

namespace singleline {

namespace {

// For example "Text (path)": the text, a blank and the path in parentheses.
QString withPath(const QString& text, const QString& path)
{
    return text + QStringLiteral(" (") + path + QLatin1Char(')');
}

} // namespace

std::optional<FontMessage> fontChoiceMessage(TextTable& texts, const FontChoiceResult& result)
{
    using Status = FontChoiceResult::Status;
    using Icon = FontMessage::Icon;
    switch (result.status) {
    case Status::Loaded:
        return std::nullopt;
    case Status::Truncated:
        // Information rather than Error, because the characters read before the file ended are
        // already in the store.
        return FontMessage{Icon::Information,
                           withPath(texts.Translate(u"Die Schriftdatei endet vorzeitig. Die bis dahin gelesenen "
                                                    u"Zeichen wurden übernommen."),
                                    result.path)};
    case Status::NotAFont:
        return FontMessage{Icon::Error,
                           withPath(texts.Translate(u"Die Datei ist keine Mittellinien Schriftart. Die bisherige "
                                                    u"Schriftart bleibt geladen."),
                                    result.path)};
    case Status::CannotOpen:
        // Unlike the other failures, this text carries no path.
        return FontMessage{Icon::Error, MainMessage(texts, 7)};
    case Status::FonCannotOpen:
        return FontMessage{Icon::Information, withPath(MainMessage(texts, 6), result.path)};
    case Status::NotAVectorFont:
        return FontMessage{Icon::Error,
                           withPath(texts.Translate(u"Die Datei ist keine Vektorschriftart. Die bisherige "
                                                    u"Schriftart bleibt geladen."),
                                    result.path)};
    }
    // Reached only for a status value outside the enumerators.
    return std::nullopt;
}

QString unknownWidthFontName(TextTable& texts) { return MainMessage(texts, 35); }

QString widthFontLabel(TextTable& texts, const FontStore& store)
{
    // With an empty width-font name the label ends in the blank.
    return MainMessage(texts, 33) + QLatin1Char(' ') + store.buchstabenbreite();
}

} // namespace singleline

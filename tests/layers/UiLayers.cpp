#include "UiLayers.h"

#include <QRegularExpression>
#include <array>
#include <initializer_list>

namespace layers {

namespace {

// The ui folders, lowest first; one row per rank. New windows and pages get
// their own folder in the pages row; a folder that fits none gets a row of
// its own here.
const std::array<std::initializer_list<const char*>, 7> kOrder{{
    {"widgets"},                // shared widgets and helpers, the interfaces the top implements
    {"editor"},                 // the program text editor control
    {"texttable", "macro"},     // dialogs several windows open
    {"textpage"},               // what the text pages share
    {"writers"},                // the writer dialogs and runs the text pages share
    {"truetype", "singleline", "cnc", "stencil", "engraving", "designer", "dxfeditor", "dxf",
     "fonteditor"},             // pages and windows
    {"app"},                    // the main window, the window set, the hand-off: composes everything
}};

QString folderOf(const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    return parts.size() > 2 && parts[0] == QLatin1String("ui") ? parts[1] : QString();
}

} // namespace

QString uiOrder()
{
    QStringList ranks;
    for (const auto& row : kOrder) {
        QStringList folders;
        for (const char* folder : row)
            folders << QString::fromLatin1(folder);
        ranks << folders.join(QLatin1String(", "));
    }
    return ranks.join(QLatin1String(" < "));
}

int uiRank(const QString& folder)
{
    for (std::size_t rank = 0; rank < kOrder.size(); ++rank) {
        for (const char* known : kOrder[rank]) {
            if (folder == QLatin1String(known))
                return static_cast<int>(rank);
        }
    }
    return -1;
}

QStringList includeProblems(const QString& path, const QByteArray& content)
{
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*["<]ui/([^/">]*)/?([^">]*)[">])"));
    const QString own = folderOf(path);
    const int ownRank = uiRank(own);
    const QString rankIt = QStringLiteral("; give it a rank in the order of tests/layers/UiLayers.cpp (%1)").arg(uiOrder());

    QStringList problems;
    if (ownRank < 0) {
        problems << QStringLiteral("%1: ui/%2 is not in the order of ui folders%3").arg(path, own, rankIt);
        return problems;
    }
    const QStringList lines = QString::fromUtf8(content).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch match = include.match(lines[i]);
        if (!match.hasMatch())
            continue;
        const QString folder = match.captured(1);
        const QString where = QStringLiteral("%1:%2 includes ui/%3/%4").arg(path).arg(i + 1).arg(folder, match.captured(2));
        const int rank = uiRank(folder);
        if (folder == own)
            continue;
        if (rank < 0)
            problems << QStringLiteral("%1: ui/%2 is not in the order of ui folders%3").arg(where, folder, rankIt);
        else if (rank == ownRank)
            problems << QStringLiteral("%1: ui/%2 and ui/%3 have the same rank and must not include each other; move "
                                       "what both need to a lower folder or reach it through an interface the top "
                                       "passes down (%4)")
                            .arg(where, own, folder, uiOrder());
        else if (rank > ownRank)
            problems << QStringLiteral("%1: ui/%2 is above ui/%3; reach it through an interface the top passes down "
                                       "(%4)")
                            .arg(where, folder, own, uiOrder());
    }
    return problems;
}

} // namespace layers

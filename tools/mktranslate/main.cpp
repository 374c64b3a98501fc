// Builds translate.dat from the translation sources in translations/*.tsv.
//   mktranslate OUTPUT SOURCE.tsv...

#include "common/SaveFile.h"
#include "texttable/TextTableFile.h"
#include "texttable/TranslationSource.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

// Parses every source file given after the output path, merges them and writes the serialized
// table atomically; exit code 2 means a usage error, 1 a read, merge or write failure.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: mktranslate OUTPUT SOURCE.tsv...\n");
        return 2;
    }
    // Only the file name without its folder is passed to the parser, to label that source.
    std::vector<TranslationSourceParse> sources;
    for (int i = 2; i < args.size(); ++i) {
        QFile file(args[i]);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "mktranslate: cannot read %s\n", qPrintable(args[i]));
            return 1;
        }
        sources.push_back(parseTranslationSource(QString::fromUtf8(file.readAll()),
                                                 QFileInfo(args[i]).fileName()));
    }
    // An error reported by the merge stops the run before anything is written, so no output comes
    // from a failed merge.
    const TranslationSourceParse merged = mergeTranslationSources(sources);
    if (!merged.error.isEmpty()) {
        std::fprintf(stderr, "mktranslate: %s\n", qPrintable(merged.error));
        return 1;
    }
    QString error;
    if (!saveFileAtomically(args[1], serializeTextTable(merged.records), &error)) {
        std::fprintf(stderr, "mktranslate: %s: %s\n", qPrintable(args[1]), qPrintable(error));
        return 1;
    }
    return 0;
}

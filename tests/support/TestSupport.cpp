/*
 * Gives tests the source, share, corpus and binary paths from environment variables that ctest
 * sets. A missing variable is recorded as a test failure and its empty value is returned. The file
 * helpers also record failures instead of stopping.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

namespace testsupport {

static QString fromEnv(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    if (value.isEmpty())
        ADD_FAILURE() << name << " is not set; run the tests through ctest";
    return value;
}

QString sourceDir() { return fromEnv("LETTRAX_SOURCE_DIR"); }
QString shareDir() { return fromEnv("LETTRAX_SHARE_DIR"); }
QString corpusDir() { return QDir::cleanPath(fromEnv("LETTRAX_CORPUS_DIR")); }
QString binaryPath() { return fromEnv("LETTRAX_BINARY"); }

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure, just like a failed open.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

QStringList fileNames(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files, QDir::Unsorted);
    // std::sort on QString compares UTF-16 code units, so the order does not depend on the locale.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace testsupport

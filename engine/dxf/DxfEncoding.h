#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

// How the bytes of a drawing's text values become characters: UTF-8 from
// release 2007 (AC1021) on, before that the code page named by
// $DWGCODEPAGE (Windows-1252 when it is absent or unknown). The text itself
// is never re-encoded; only values written by an edit are encoded.
class DxfCodec {
public:
    DxfCodec(); // Windows-1252
    DxfCodec(int cadver, QByteArrayView dwgcodepage);
    ~DxfCodec();
    DxfCodec(const DxfCodec& other);
    DxfCodec& operator=(const DxfCodec& other);

    bool isUtf8() const { return utf8_; }
    // The ICU/IANA name of the code page in use.
    const QByteArray& name() const { return name_; }

    QString decode(QByteArrayView bytes) const;
    // Characters the code page cannot hold are written as \U+XXXX, the form
    // DXF readers understand.
    QByteArray encode(QStringView text) const;

private:
    bool utf8_ = false;
    QByteArray name_;
};

// The code page name for a $DWGCODEPAGE value ("ANSI_1251" → "windows-1251"),
// empty when unknown.
QByteArray dxfCodepageName(QByteArrayView dwgcodepage);

/*
 * Sends and receives programs over a serial port without blocking, inside the caller's event loop.
 * Both classes open the port through openSerialPort, which on Unix first probes the device so the
 * system's own error number and text can be reported. The sender reads the program a piece at a
 * time, turns every line end into the chosen bytes, and writes only while the port buffer holds
 * less than kHighWater; each bytesWritten signal counts sent bytes and lines and calls refill
 * again, and a 200 ms timer watches for stalls. The receiver keeps the bytes between the start and
 * end characters. Both end through end(), which runs once, emits finished and closes the port
 * later.
 */
#include "dnc/DncTransfer.h"

#include "texttable/MessageLists.h"
#include "texttable/TextTable.h"

#include <QFileInfo>
#include <QSerialPort>
#include <QTimer>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace {

// Bytes kept waiting in the port's buffer: enough to keep the line busy,
// little enough that a pause or a cancel acts at once.
constexpr qint64 kHighWater = 4096;
// Program bytes read and converted at a time.
constexpr qint64 kReadPiece = 16 * 1024;

// Any byte from space upward except DEL counts, so 128–255 are printable too; for example '%' (37)
// is printable, DC2 (18) is not.
bool isPrintable(int c) { return c >= 32 && c != 127; }

#ifdef Q_OS_UNIX
// The system's error for a device that cannot serve as a serial port,
// found as the port driver would find it.
int probeDevice(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking, so that a device waiting for a carrier cannot hang the open.
    const int fd = ::open(name.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return errno;
    termios t{};
    // tcgetattr fails (ENOTTY) on a file that is not a terminal, which is how a plain file given
    // as the device is refused; 0 means the device looks usable.
    const int result = ::tcgetattr(fd, &t) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}
#endif

// The port may be inside one of its own signals: it is closed once that
// has returned.
void closeLater(QSerialPort& port, QObject* listener)
{
    port.disconnect(listener);
    // Disconnecting first stops further port signals from reaching the listener after end(). The
    // port is the timer's context object, so if it is destroyed before the event loop runs, the
    // close is dropped with it.
    QTimer::singleShot(0, &port, [p = &port] { p->close(); });
}

// A port opened and set up, or null with error set.
std::unique_ptr<QSerialPort> openedPort(const PortSettings& settings, DncError* error)
{
    auto port = std::make_unique<QSerialPort>();
    if (!openSerialPort(*port, settings, error))
        return nullptr;
    return port;
}

// An error that ends a transfer; a time-out of a single read or write does not.
// A write that finds the line paused by the far end (XOFF) is told to try
// again later; that is no failure either.
bool portFailed(QSerialPort& port)
{
    const QSerialPort::SerialPortError e = port.error();
    if (e == QSerialPort::NoError || e == QSerialPort::TimeoutError)
        return false;
    // A write that returns EAGAIN is left to the next refill, and the port's error is cleared so
    // it is not seen again.
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
        port.clearError();
        return false;
    }
    return true;
}

} // namespace

QString dncErrorMessage(const DncError& error, TextTable& texts)
{
    switch (error.kind) {
    case DncError::Open:
        // Example result: the message, then "13; Permission denied".
        return EditorMessage(texts, 11) + QString::number(error.number) + QStringLiteral("; ") + error.systemText;
    case DncError::Configure:
        return EditorMessage(texts, 9) + QString::number(error.number);
    case DncError::Incomplete:
        // Without a system text the message stands alone, with no trailing newline.
        return error.systemText.isEmpty() ? EditorMessage(texts, 8)
                                          : EditorMessage(texts, 8) + QLatin1Char('\n') + error.systemText;
    case DncError::Stalled:
        return EditorMessage(texts, 8) + QLatin1Char('\n')
               + texts.Translate(u"Der Port hat %1 Sekunden lang keine Daten angenommen.").arg(error.seconds);
    case DncError::Cancelled:
    case DncError::None:
        break;
    }
    // Cancelled and None give an empty text, so callers show nothing for them.
    return {};
}

bool openSerialPort(QSerialPort& port, const PortSettings& settings, DncError* error)
{
    const QString path = settings.systemLocation();
    *error = {};
#ifdef Q_OS_UNIX
    // Probing before QSerialPort opens the device gives the real errno and its strerror text, not
    // only the Qt error code.
    if (const int number = probeDevice(path)) {
        error->kind = DncError::Open;
        error->number = number;
        error->systemText = QString::fromLocal8Bit(std::strerror(number));
        return false;
    }
#endif
    port.setPortName(path);
    if (!port.open(QIODevice::ReadWrite)) {
        error->kind = DncError::Open;
        error->number = int(port.error());
        error->systemText = port.errorString();
        return false;
    }
    // The chain stops at the first setting the device refuses, and the remaining settings are not
    // applied.
    const bool configured = port.setBaudRate(settings.baudRate()) && port.setDataBits(settings.dataBits())
                            && port.setParity(settings.parity()) && port.setStopBits(settings.stopBits())
                            && port.setFlowControl(settings.flowControl());
    if (!configured) {
        error->kind = DncError::Configure;
        error->number = errno != 0 ? errno : int(port.error());
        error->systemText = port.errorString();
        port.close();
        return false;
    }
    // Discards whatever the driver held from before the open, in both directions.
    port.clear();
    return true;
}

// --- Sending

DncSender::DncSender(Reader reader, qint64 size, const PortSettings& settings, QObject* parent)
    : QObject(parent), reader_(std::move(reader)), size_(size), settings_(settings),
      lineEnd_(settings.lineEndBytes()), stallTimer_(new QTimer(this))
{
    // The stall test runs five times a second; the limit itself comes from writeTimeoutSeconds.
    stallTimer_->setInterval(200);
    connect(stallTimer_, &QTimer::timeout, this, &DncSender::checkStall);
}

DncSender::~DncSender() = default;

bool DncSender::start()
{
    port_ = openedPort(settings_, &error_);
    if (!port_)
        return false;
    running_ = true;
    connect(port_.get(), &QSerialPort::bytesWritten, this, &DncSender::onBytesWritten);
    connect(port_.get(), &QSerialPort::errorOccurred, this, &DncSender::onError);
    lastProgress_.start();
    stallTimer_->start();
    // The start character goes out only for a non-empty program; an empty one gets neither start
    // nor end character, and refill ends it at once because readPos_ 0 is not below size_ 0.
    if (size_ > 0)
        queueSpecial(settings_.startChar);
    // The rest waits for the event loop, so start() never finishes a run.
    QTimer::singleShot(0, this, &DncSender::refill);
    return true;
}

int DncSender::progress() const
{
    if (size_ <= 0)
        return running_ ? 0 : 1000;
    // It measures reading, not sending: for example 8192 read of 20000 gives 409, and 1000 can be
    // reached while up to one buffer-full still waits to go out.
    return int(std::min<qint64>(1000, readPos_ * 1000 / size_));
}

void DncSender::queue(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    const qint64 written = port_->write(bytes);
    // queued_ counts only bytes the port accepted, and lineEnds_ offsets are measured against it,
    // so a short write ends the run as Incomplete.
    if (written != bytes.size()) {
        end(DncError::Incomplete, port_->errorString());
        return;
    }
    queued_ += written;
}

void DncSender::queueSpecial(int character)
{
    if (character < 0)
        return;
    QByteArray bytes(1, char(character));
    if (isPrintable(character)) {
        bytes += lineEnd_;
        // For '%' with CR LF, "%\r\n" is three bytes, and a line end is recorded at queued_ + 3,
        // so it counts as one sent line.
        lineEnds_.push_back(queued_ + bytes.size());
    }
    queue(bytes);
}

void DncSender::refill()
{
    // The buffer is checked only before each piece, so one converted piece (up to 16 KiB plus
    // added line ends) can push it past kHighWater.
    while (running_ && !allQueued_ && port_->bytesToWrite() < kHighWater) {
        if (readPos_ >= size_) {
            // A trailing CR or an unterminated last line still gets one line end before the end
            // character.
            if (pendingCr_ || lineOpen_) {
                pendingCr_ = lineOpen_ = false;
                lineEnds_.push_back(queued_ + lineEnd_.size());
                queue(lineEnd_);
            }
            if (size_ > 0)
                queueSpecial(settings_.endChar);
            allQueued_ = true;
            break;
        }
        const QByteArray piece = reader_(readPos_, std::min(kReadPiece, size_ - readPos_));
        // An empty piece before size_ is reached means the program could not be read further.
        if (piece.isEmpty()) {
            end(DncError::Incomplete);
            return;
        }
        readPos_ += piece.size();
        QByteArray out;
        out.reserve(piece.size() + piece.size() / 8);
        auto lineEnd = [&] {
            out += lineEnd_;
            // Offsets add out.size() to queued_, because out is queued as a whole only after the
            // loop.
            lineEnds_.push_back(queued_ + out.size());
            lineOpen_ = false;
        };
        for (const char c : piece) {
            // pendingCr_ survives between pieces, so a CR at the end of one piece and an LF at the
            // start of the next still make a single line end, while CR CR makes two.
            if (pendingCr_) {
                pendingCr_ = false;
                lineEnd();
                if (c == '\n')
                    continue;
            }
            if (c == '\r') {
                pendingCr_ = true;
            } else if (c == '\n') {
                lineEnd();
            } else {
                out += c;
                lineOpen_ = true;
            }
        }
        queue(out);
    }
    // Success needs everything queued, every queued byte reported written and an empty port
    // buffer; both onBytesWritten and checkStall reach this test.
    if (running_ && allQueued_ && bytesSent_ >= queued_ && port_->bytesToWrite() == 0)
        end(DncError::None);
}

void DncSender::onBytesWritten(qint64 n)
{
    bytesSent_ += n;
    // Example: with lineEnds_ {3, 10} and bytesSent_ 5, one line is counted and 10 waits.
    while (!lineEnds_.empty() && lineEnds_.front() <= bytesSent_) {
        lineEnds_.pop_front();
        ++linesSent_;
    }
    lastProgress_.restart();
    emit progressed();
    refill();
}

void DncSender::onError()
{
    if (running_ && port_ && portFailed(*port_))
        end(DncError::Incomplete, port_->errorString());
}

void DncSender::checkStall()
{
    if (!running_)
        return;
    // An empty buffer is not a stall. Calling refill here lets a run finish, or queue more, even
    // when no further bytesWritten signal arrives.
    if (port_->bytesToWrite() == 0) {
        lastProgress_.restart();
        refill();
        return;
    }
    // With the default 30 seconds, a run stalls after 30000 ms without a bytesWritten signal while
    // bytes still wait.
    if (lastProgress_.elapsed() >= qint64(settings_.writeTimeoutSeconds) * 1000) {
        error_.seconds = settings_.writeTimeoutSeconds;
        end(DncError::Stalled);
    }
}

void DncSender::cancel()
{
    if (running_)
        end(DncError::Cancelled);
}

void DncSender::end(DncError::Kind kind, const QString& text)
{
    // Guarded so that finished is emitted only once, whichever path arrives first.
    if (!running_)
        return;
    running_ = false;
    stallTimer_->stop();
    error_.kind = kind;
    error_.systemText = text;
    if (kind != DncError::None)
        port_->clear(QSerialPort::Output);
    closeLater(*port_, this);
    emit finished(kind == DncError::None);
}

// --- Receiving

DncReceiver::DncReceiver(const PortSettings& settings, QObject* parent) : QObject(parent), settings_(settings) {}

DncReceiver::~DncReceiver() = default;

bool DncReceiver::start()
{
    port_ = openedPort(settings_, &error_);
    if (!port_)
        return false;
    running_ = true;
    // Without a start character every byte is kept from the first one.
    started_ = settings_.startChar < 0;
    connect(port_.get(), &QSerialPort::readyRead, this, &DncReceiver::onReadyRead);
    connect(port_.get(), &QSerialPort::errorOccurred, this, &DncReceiver::onError);
    return true;
}

void DncReceiver::onReadyRead()
{
    if (!running_)
        return;
    const QByteArray bytes = port_->readAll();
    // Counts every byte that arrives, including those dropped before the start character.
    received_ += bytes.size();
    qsizetype from = 0;
    qsizetype searchFrom = 0;
    if (!started_) {
        const qsizetype at = bytes.indexOf(char(settings_.startChar));
        if (at < 0) {
            emit progressed();
            return;
        }
        started_ = true;
        // A printable start character is kept in the text, a control character is not.
        from = isPrintable(settings_.startChar) ? at : at + 1;
        // "%" may open and close a program: the end is looked for after it.
        searchFrom = at + 1;
    }
    qsizetype to = bytes.size();
    bool ended = false;
    if (settings_.endChar >= 0) {
        // Bytes after the end character in the same chunk are dropped. Example with '%' as both:
        // the chunk "xx%G1\n%yy" gives at 2, from 2 and end at 6, so to is 7 and "%G1\n%" is kept.
        const qsizetype at = bytes.indexOf(char(settings_.endChar), searchFrom);
        if (at >= 0) {
            ended = true;
            to = isPrintable(settings_.endChar) ? at + 1 : at;
        }
    }
    text_.append(bytes.constData() + from, to - from);
    emit progressed();
    if (ended)
        end(true);
}

void DncReceiver::onError()
{
    if (!running_ || !port_ || !portFailed(*port_))
        return;
    error_.kind = DncError::Incomplete;
    error_.systemText = port_->errorString();
    // The text received so far stays available, since only running_ and the port change.
    end(false);
}

void DncReceiver::stop()
{
    if (running_) {
        // Reads what is still buffered before ending. If that chunk holds the end character,
        // onReadyRead ends the run itself and the end(true) below returns at once.
        onReadyRead();
        end(true);
    }
}

void DncReceiver::end(bool ok)
{
    if (!running_)
        return;
    running_ = false;
    closeLater(*port_, this);
    emit finished(ok);
}

#include "exchange/LineReader.h"

#include "exchange/TextCodec.h"

#include <QIODevice>
#include <cstring>

namespace exchange {

namespace {

constexpr qint64 kBlockSize = 256 * 1024;

} // namespace

LineReader::LineReader(QIODevice& device) : m_device(&device) {}

LineReader::LineReader(QByteArray contents) : m_buffer(std::move(contents)), m_exhausted(true) {}

bool LineReader::fill()
{
    if (m_exhausted)
        return false;
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    const qsizetype before = m_buffer.size();
    m_buffer.resize(before + kBlockSize);
    const qint64 got = m_device->read(m_buffer.data() + before, kBlockSize);
    m_buffer.resize(before + qMax<qint64>(got, 0));
    if (got <= 0)
        m_exhausted = true;
    return got > 0;
}

void LineReader::dropByteOrderMark()
{
    m_started = true;
    while (m_buffer.size() - m_pos < 3 && fill()) {
    }
    if (QByteArrayView(m_buffer).sliced(m_pos).startsWith("\xEF\xBB\xBF"))
        m_pos += 3;
}

bool LineReader::atEnd()
{
    if (!m_started)
        dropByteOrderMark();
    while (m_pos >= m_buffer.size()) {
        if (!fill())
            return true;
    }
    return false;
}

QString LineReader::readLine()
{
    if (atEnd())
        return {};
    // Offsets below count from m_pos, since fill() moves the unread bytes to the
    // front of the buffer.
    qsizetype scanned = 0;
    qsizetype end = -1;
    for (;;) {
        const char* data = m_buffer.constData() + m_pos;
        const qsizetype available = m_buffer.size() - m_pos;
        for (qsizetype i = scanned; i < available; ++i) {
            if (data[i] == '\n' || data[i] == '\r') {
                end = i;
                break;
            }
        }
        if (end >= 0)
            break;
        scanned = available;
        if (!fill())
            break;
    }
    if (end < 0) {
        // The last line of the file, without a line end.
        QString line = decodeLine(QByteArrayView(m_buffer).sliced(m_pos));
        m_pos = m_buffer.size();
        return line;
    }
    // A CR at the end of the buffer: the next block tells whether LF follows.
    while (m_buffer.at(m_pos + end) == '\r' && m_pos + end + 1 >= m_buffer.size() && fill()) {
    }
    QString line = decodeLine(QByteArrayView(m_buffer).sliced(m_pos, end));
    qsizetype next = m_pos + end + 1;
    if (m_buffer.at(m_pos + end) == '\r' && next < m_buffer.size() && m_buffer.at(next) == '\n')
        ++next;
    m_pos = next;
    return line;
}

} // namespace exchange

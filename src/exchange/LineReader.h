#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace exchange {

// Reads an exchange file line by line. CR LF, LF and a lone CR all end a line;
// the end of the file after a final line end is not one more line. Each line is
// decoded on its own (decodeLine). A UTF-8 byte-order mark at the start of the
// file is dropped. The device is read in blocks, so files of any size stream
// through a small buffer (a single line is held whole, however long).
class LineReader
{
public:
    explicit LineReader(QIODevice& device);
    explicit LineReader(QByteArray contents); // the whole file already in memory

    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool atEnd();       // no line remains
    QString readLine(); // the next line without its line end; empty at the end


private:
    bool fill(); // reads another block; false when the device is exhausted
    void dropByteOrderMark();

    QIODevice* m_device = nullptr;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_exhausted = false;
    bool m_started = false;
};

} // namespace exchange

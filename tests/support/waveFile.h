#pragma once
// The bytes of a wave file our tests play: mono, 16 bits, 22050 samples a second, a
// quiet tone. Another step gives another tone of the same length.
#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

namespace testsupport {

inline QByteArray WaveFile(int milliseconds, int step = 100) {
    const int rate = 22050;
    const int samples = rate * milliseconds / 1000;
    QByteArray data;
    QDataStream d(&data, QIODevice::WriteOnly);
    d.setByteOrder(QDataStream::LittleEndian);
    d.writeRawData("RIFF", 4);
    d << quint32(36 + samples * 2);
    d.writeRawData("WAVEfmt ", 8);
    d << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2)
      << quint16(16);
    d.writeRawData("data", 4);
    d << quint32(samples * 2);
    for (int i = 0; i < samples; ++i)
        d << qint16((i % 50) * step - 25 * step);
    return data;
}

} // namespace testsupport

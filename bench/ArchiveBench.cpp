// The archive reading and writing scalars, strings and point lists from and to memory, beside
// the same values read from and written to a plain buffer (a bounds check and a copy per
// value), and a point list's load beside loading the same pairs into a plain vector.
#include "BenchRatio.h"

#include "objects/items/PointList.h"
#include "platform/Archive.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

// The labels passed to VZX_RATIO below spell these counts out as text (65,536 ints, 4,096
// strings), so changing a constant means editing its label too.
constexpr int kInts = 1 << 16;
constexpr int kStrings = 1 << 12;
constexpr int kPoints = 1 << 14;

// The reference reader: a position in a byte buffer, checked before every value.
class PlainReader {
public:
    // Borrows the buffer without copying it, so the vector behind it has to outlive the reader.
    PlainReader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}
    template <typename T>
    T Read() {
        // T has to be trivially copyable, since its bytes are filled in by memcpy. The copy also
        // allows values at odd offsets: in LoadStringsPlain the WORD after the one-byte marker
        // starts at offset 1.
        T v;
        Bytes(&v, sizeof v);
        return v;
    }
    void Bytes(void* out, size_t count) {
        // Compares with what remains rather than adding count to the position, which could
        // overflow. m_pos stays at or below m_size, so the subtraction cannot wrap: with 10 bytes
        // and a position of 8, a 4-byte read finds 2 left and throws, leaving the position at 8.
        if (m_size - m_pos < count)
            throw std::out_of_range("end of data");
        std::memcpy(out, m_data + m_pos, count);
        m_pos += count;
    }

private:
    const BYTE* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// The reference writer: appends to a byte vector.
class PlainWriter {
public:
    template <typename T>
    void Write(T v) {
        // The old size is the offset of the new value. data() has to be called after resize, which
        // may move the storage.
        const size_t at = m_bytes.size();
        m_bytes.resize(at + sizeof v);
        std::memcpy(m_bytes.data() + at, &v, sizeof v);
    }
    void Bytes(const void* data, size_t count) {
        const auto* p = static_cast<const BYTE*>(data);
        m_bytes.insert(m_bytes.end(), p, p + count);
    }
    const std::vector<BYTE>& Result() const { return m_bytes; }

private:
    std::vector<BYTE> m_bytes;
};

// Runs the given callable on a storing archive over a memory file and returns the bytes written.
// The inner scope ends the archive before the file's contents are taken.
template <typename Store>
std::vector<BYTE> Archived(Store store) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        // Closing first puts whatever the archive still buffers into the file; without that, the
        // copy below could lack the tail.
        ar.Close();
    }
    // Copied out because the file, and its buffer with it, ends with this function.
    return std::vector<BYTE>(file.GetBuffer(), file.GetBuffer() + file.GetLength());
}

std::vector<BYTE> Ints() {
    return Archived([](CArchive& ar) {
        for (int i = 0; i < kInts; ++i)
            ar << i * 7;
    });
}

CString Text(int i) {
    CString text;
    // Text(2) is "第2段文字 item 6", 12 UTF-16 units. The Chinese characters call for the wide form,
    // and even the longest text, for 4095, has 19 units, so the length fits the single byte that
    // LoadStringsPlain reads.
    text.Format(u"第%d段文字 item %d", i, i * 3);
    return text;
}

std::vector<BYTE> Strings() {
    return Archived([](CArchive& ar) {
        for (int i = 0; i < kStrings; ++i)
            ar << Text(i);
    });
}

void LoadInts(benchmark::State& state) {
    const std::vector<BYTE> bytes = Ints();
    for (auto _ : state) {
        // A new file and archive per iteration start the reading at the first byte again; making
        // them is part of the measured time.
        CMemFile file(bytes.data(), bytes.size());
        CArchive ar(&file, CArchive::load);
        int sum = 0;
        for (int i = 0; i < kInts; ++i) {
            int v = 0;
            ar >> v;
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(LoadInts)->Name("LoadInts/CArchive");

void LoadIntsPlain(benchmark::State& state) {
    // Reads the bytes that CArchive wrote, which works because an int is stored as its four raw
    // bytes with no tag: 262,144 bytes in all.
    const std::vector<BYTE> bytes = Ints();
    for (auto _ : state) {
        PlainReader reader(bytes.data(), bytes.size());
        int sum = 0;
        for (int i = 0; i < kInts; ++i)
            sum += reader.Read<int>();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(LoadIntsPlain)->Name("LoadInts/plain");
VZX_RATIO("loading 65,536 ints: CArchive / plain buffer", "LoadInts/CArchive", "LoadInts/plain",
          2.0);

void LoadStrings(benchmark::State& state) {
    const std::vector<BYTE> bytes = Strings();
    for (auto _ : state) {
        CMemFile file(bytes.data(), bytes.size());
        CArchive ar(&file, CArchive::load);
        size_t total = 0;
        for (int i = 0; i < kStrings; ++i) {
            // Constructed inside the loop so that making a string counts here as it does in the
            // plain version.
            CString s;
            ar >> s;
            total += static_cast<size_t>(s.GetLength());
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(LoadStrings)->Name("LoadStrings/CArchive");

// The same wide form read by hand: marker, short length, UTF-16 units.
void LoadStringsPlain(benchmark::State& state) {
    const std::vector<BYTE> bytes = Strings();
    for (auto _ : state) {
        PlainReader reader(bytes.data(), bytes.size());
        size_t total = 0;
        for (int i = 0; i < kStrings; ++i) {
            // The marker and the WORD are read just to step over them. A text of 12 units takes 1
            // + 2 + 1 + 24 = 28 bytes, and a wrong step here would shift every string after it.
            reader.Read<BYTE>();
            reader.Read<WORD>();
            const BYTE length = reader.Read<BYTE>();
            std::u16string units(length, u'\0');
            reader.Bytes(units.data(), length * 2u);
            const CString s{std::u16string_view(units)};
            total += static_cast<size_t>(s.GetLength());
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(LoadStringsPlain)->Name("LoadStrings/plain");
VZX_RATIO("loading 4,096 strings: CArchive / plain buffer", "LoadStrings/CArchive",
          "LoadStrings/plain", 2.0);

void StoreInts(benchmark::State& state) {
    for (auto _ : state) {
        // The file starts empty in each iteration, so growing its memory is measured, as is the
        // growth of PlainWriter's vector, which reserves nothing either.
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        for (int i = 0; i < kInts; ++i)
            ar << i;
        // Inside the timed loop, so that flushing the last values belongs to the cost of storing.
        ar.Close();
        benchmark::DoNotOptimize(file.GetBuffer());
    }
}
BENCHMARK(StoreInts)->Name("StoreInts/CArchive");

void StoreIntsPlain(benchmark::State& state) {
    for (auto _ : state) {
        PlainWriter writer;
        for (int i = 0; i < kInts; ++i)
            writer.Write(i);
        benchmark::DoNotOptimize(writer.Result().data());
    }
}
BENCHMARK(StoreIntsPlain)->Name("StoreInts/plain");
VZX_RATIO("storing 65,536 ints: CArchive / plain buffer", "StoreInts/CArchive", "StoreInts/plain",
          2.0);

std::vector<BYTE> Points() {
    return Archived([](CArchive& ar) {
        CPointList list;
        // x keeps rising while y repeats every 100 points: point 250 is (3750, 750).
        for (int i = 0; i < kPoints; ++i)
            list.Add(i * 15, (i % 100) * 15);
        list.Store(ar);
    });
}

void LoadPointList(benchmark::State& state) {
    const std::vector<BYTE> bytes = Points();
    for (auto _ : state) {
        CMemFile file(bytes.data(), bytes.size());
        CArchive ar(&file, CArchive::load);
        CPointList list;
        list.Load(ar);
        benchmark::DoNotOptimize(list.GetCount());
    }
}
BENCHMARK(LoadPointList)->Name("LoadPoints/CPointList");

void LoadPointsPlain(benchmark::State& state) {
    const std::vector<BYTE> bytes = Points();
    for (auto _ : state) {
        PlainReader reader(bytes.data(), bytes.size());
        // Depends on the layout CPointList::Store writes, an int count followed by an x and a y
        // int per point; a change to that format has to be followed here.
        const int count = reader.Read<int>();
        std::vector<CPoint> points;
        // One allocation up front, so the reference does not pay for regrowth.
        points.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const int x = reader.Read<int>();
            const int y = reader.Read<int>();
            points.emplace_back(x, y);
        }
        benchmark::DoNotOptimize(points.data());
    }
}
BENCHMARK(LoadPointsPlain)->Name("LoadPoints/plain");
VZX_RATIO("loading 16,384 points: CPointList / plain vector", "LoadPoints/CPointList",
          "LoadPoints/plain", 2.0);

} // namespace

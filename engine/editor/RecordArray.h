#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <type_traits>

// Thrown when RecordArray cannot obtain its storage. The text is the one the
// user is shown; derived from bad_alloc so generic handlers catch it too.
class DynaArrayAllocationError : public std::bad_alloc {
public:
    DynaArrayAllocationError(int kind, qint64 bytes)
        : text_("Error " + std::to_string(kind) + " while trying to allocate " + std::to_string(bytes)
                + " bytes of RAM. Not enough memory.")
    {
    }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    std::string text_;
};

// Growable array of plain fixed-size records with a cursor on a current
// record. Storage always holds a whole number of growth quanta (100 records),
// zeroed when allocated, and is reallocated whenever that number changes, in
// both directions; an empty array holds no storage. Records are raw memory:
// owners free whatever a record points to before deleting it.
template <typename T>
class RecordArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "RecordArray holds plain records");

public:
    static constexpr quint32 kBufferSize = 100;

    // outer, when given, always receives the address of the current record
    // (or null), like a caller's "current item" variable.
    explicit RecordArray(T** outer = nullptr) : outeraobj(outer) { publish(); }
    ~RecordArray() { std::free(poi); }
    RecordArray(const RecordArray&) = delete;
    RecordArray& operator=(const RecordArray&) = delete;

    // Appends a zeroed record, makes it current and returns it.
    T* Add() { return Insert(count); }

    // Index 0…count: shifts the following records up, zeroes the new one and
    // makes it current. Any other index returns null.
    T* Insert(qint64 index)
    {
        if (index < 0 || index > qint64(count))
            return nullptr;
        if (count >= quint32(std::numeric_limits<qint32>::max()))
            throw DynaArrayAllocationError(2, (qint64(count) + kBufferSize) * qint64(sizeof(T)));
        resize(count + 1);
        T* base = records();
        std::memmove(static_cast<void*>(base + index + 1), static_cast<const void*>(base + index),
                     sizeof(T) * (count - 1 - quint32(index)));
        std::memset(static_cast<void*>(base + index), 0, sizeof(T));
        setCurrent(qint32(index));
        return aobj;
    }

    // Removes a record; afterwards there is no current record. An invalid
    // index is ignored.
    void Delete(qint64 index)
    {
        if (index < 0 || index >= qint64(count))
            return;
        T* base = records();
        std::memmove(static_cast<void*>(base + index), static_cast<const void*>(base + index + 1),
                     sizeof(T) * (count - 1 - quint32(index)));
        resize(count - 1);
        setCurrent(-1);
    }

    void Clear()
    {
        std::free(poi);
        poi = nullptr;
        count = 0;
        amemsize = 0;
        setCurrent(-1);
    }

    // Makes record index current and returns it; null for an index outside
    // the array.
    T* GetObject(qint64 index)
    {
        if (index < 0 || index >= qint64(count))
            return nullptr;
        setCurrent(qint32(index));
        return aobj;
    }

    // Swaps two records; invalid indexes are ignored.
    void Change(qint64 a, qint64 b)
    {
        if (a < 0 || b < 0 || a >= qint64(count) || b >= qint64(count) || a == b)
            return;
        T* base = records();
        T tmp;
        std::memcpy(static_cast<void*>(&tmp), static_cast<const void*>(base + a), sizeof(T));
        std::memcpy(static_cast<void*>(base + a), static_cast<const void*>(base + b), sizeof(T));
        std::memcpy(static_cast<void*>(base + b), static_cast<const void*>(&tmp), sizeof(T));
    }

    // Iteration: First(); while (WhileNext()) { use current() }.
    void First()
    {
        if (count > 0)
            setCurrent(0);
    }
    bool WhileNext()
    {
        if (count == 0 || aobjnr < 0 || aobjnr >= qint32(count))
            return false;
        const qint32 index = aobjnr;
        setCurrent(index);
        aobjnr = index + 1;
        return true;
    }
    bool Next()
    {
        if (aobjnr + 1 < 0 || aobjnr + 1 >= qint32(count))
            return false;
        setCurrent(aobjnr + 1);
        return true;
    }

    quint32 size() const { return count; }
    T* current() const { return aobj; }
    qint32 currentIndex() const { return aobjnr; }
    // Records the storage has room for, and its size in bytes.
    quint32 capacity() const { return quint32(amemsize / qint64(sizeof(T))); }
    qint64 allocatedBytes() const { return amemsize; }
    T& operator[](quint32 index) { return records()[index]; }
    const T& operator[](quint32 index) const { return records()[index]; }

private:
    T* records() const { return static_cast<T*>(poi); }

    static quint32 quantaFor(quint32 n) { return n == 0 ? 0 : (n + kBufferSize - 1) / kBufferSize; }

    void resize(quint32 newCount)
    {
        const quint32 have = quantaFor(count);
        const quint32 need = quantaFor(newCount);
        if (have != need) {
            if (need == 0) {
                std::free(poi);
                poi = nullptr;
                amemsize = 0;
            } else {
                const int kind = have == 0 ? 1 : (need > have ? 2 : 3);
                const qint64 bytes = qint64(need) * kBufferSize * qint64(sizeof(T));
                void* fresh = std::calloc(size_t(need) * kBufferSize, sizeof(T));
                if (!fresh)
                    throw DynaArrayAllocationError(kind, bytes);
                if (poi)
                    std::memcpy(fresh, poi, sizeof(T) * std::min(count, newCount));
                std::free(poi);
                poi = fresh;
                amemsize = bytes;
            }
        }
        count = newCount;
        if (aobjnr >= 0 && aobjnr < qint32(count))
            aobj = records() + aobjnr;
        else
            aobj = nullptr;
        publish();
    }

    void setCurrent(qint32 index)
    {
        aobjnr = index;
        aobj = index >= 0 && index < qint32(count) ? records() + index : nullptr;
        publish();
    }

    void publish()
    {
        if (outeraobj)
            *outeraobj = aobj;
    }

    T** outeraobj = nullptr;
    T* aobj = nullptr;
    void* poi = nullptr;
    quint32 count = 0;
    qint32 aobjnr = -1;
    qint64 amemsize = 0;
};

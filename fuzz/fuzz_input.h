#pragma once
// Reads a fuzzer's bytes as a sequence of small fields; past the end every read gives zeros, so
// every input decodes to something.
#include <cstddef>
#include <cstdint>
#include <string>

namespace velmora::fuzzing {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::uint16_t u16() { return std::uint16_t(byte() | (byte() << 8)); }
    std::uint32_t u32() { return std::uint32_t(u16()) | (std::uint32_t(u16()) << 16); }
    // Up to `most` bytes, their count given by the next byte.
    std::string bytes(std::size_t most) {
        std::size_t count = byte() % (most + 1);
        if (count > size_ - pos_) count = size_ - pos_;
        std::string out(reinterpret_cast<const char*>(data_ + pos_), count);
        pos_ += count;
        return out;
    }
    std::string rest() {
        std::string out(reinterpret_cast<const char*>(data_ + pos_), size_ - pos_);
        pos_ = size_;
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace velmora::fuzzing

// What reading an envelope costs, counted by the allocator of this test program: a document's
// allocations and the memory it holds at its peak grow with its size, whatever its shape.
#include "simulator/SoapRequestReader.h"

#include <atomic>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <malloc.h>
#include <new>

namespace {

// Counters fed by the replaced global operators below; they are atomic because any thread may
// allocate.
std::atomic<std::size_t> allocations{0};
std::atomic<std::size_t> liveBytes{0};
// The highest liveBytes seen since costOfReading last reset it.
std::atomic<std::size_t> peakBytes{0};

void* allocate(std::size_t size) {
    // A request for zero bytes is rounded up to one, so a null result can only mean failure.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block)
        throw std::bad_alloc();
    ++allocations;
    // Counts the usable size rather than the requested one, so release subtracts exactly what was
    // added for the same block.
    const std::size_t live = liveBytes += malloc_usable_size(block);
    // Raises peakBytes to live only while live is larger. A failed compare_exchange_weak reloads
    // peak, and the loop either retries or stops once a higher value is already stored.
    for (std::size_t peak = peakBytes; live > peak && !peakBytes.compare_exchange_weak(peak, live);) {
    }
    return block;
}

// Deleting null must do nothing, so it is not counted.
void release(void* block) {
    if (!block)
        return;
    liveBytes -= malloc_usable_size(block);
    std::free(block);
}

} // namespace

// Replacing the global operators routes every new and delete in this program through the counters,
// including those for the reader's strings and containers.
void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* block) noexcept {
    release(block);
}
void operator delete[](void* block) noexcept {
    release(block);
}
// The sized forms ignore the size and subtract the block's usable size, the same as the others.
void operator delete(void* block, std::size_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    release(block);
}

namespace {

using simulator::ServiceCall;
using simulator::SoapRequestReader;

const std::string kSoap = "http://www.w3.org/2003/05/soap-envelope";
const std::string kAddressing = "http://www.w3.org/2005/08/addressing";

std::string envelope(const std::string& declarations, const std::string& headerBlocks, const std::string& body) {
    return "<s:Envelope xmlns:s=\"" + kSoap + "\" xmlns:a=\"" + kAddressing + "\"" + declarations +
           "><s:Header><a:Action>http://tempuri.org/IClient/Login</a:Action>" + headerBlocks +
           "</s:Header><s:Body><Login xmlns=\"http://tempuri.org/\">" + body + "</Login></s:Body></s:Envelope>";
}

std::string repeated(const std::string& part, std::size_t times) {
    std::string text;
    text.reserve(part.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += part;
    return text;
}

struct Cost {
    std::size_t allocations = 0;
    std::size_t peakBytes = 0;
};

// Measures a single read: the allocations made during it, and how far live memory rose above its
// starting point, because the peak is first reset to the current live bytes.
Cost costOfReading(const std::string& document) {
    const std::size_t allocationsBefore = allocations;
    const std::size_t liveBefore = liveBytes;
    peakBytes = liveBefore;
    const auto result = SoapRequestReader::read(document, "tempuri.org", "/Client");
    const Cost cost{allocations - allocationsBefore, peakBytes - liveBefore};
    // A refused document would make the counts meaningless, so its reason is printed when the
    // check fails.
    EXPECT_TRUE(std::holds_alternative<ServiceCall>(result))
        << std::get<SoapRequestReader::Refusal>(result).reason;
    return cost;
}

TEST(SoapRequestReaderCost, GrowsWithTheDocumentWhateverItsShape) {
    // Each shape builds its document from n, so the same shape can be measured at two sizes.
    const struct {
        const char* name;
        std::function<std::string(std::size_t)> document; // of about n elements or bytes
    } shapes[] = {
        {"many empty elements in a header block",
         [](std::size_t n) { return envelope("", "<x:B xmlns:x=\"urn:x\">" + repeated("<x:i/>", n) + "</x:B>", ""); }},
        {"many namespaces over many header blocks",
         [](std::size_t n) {
             std::string declarations;
             // One declaration for every 8 units of n, and as many header blocks, each using the
             // first prefix.
             for (std::size_t i = 0; i < n / 8; ++i)
                 declarations += " xmlns:p" + std::to_string(i) + "=\"urn:p\"";
             return envelope(declarations, repeated("<p0:h/>", n / 8), "");
         }},
        {"many parameters", [](std::size_t n) { return envelope("", "", repeated("<k>v</k>", n)); }},
        {"one long parameter",
         [](std::size_t n) { return envelope("", "", "<k>" + std::string(8 * n, 'v') + "</k>"); }},
        {"deep nesting in a header block",
         [](std::size_t n) {
             std::string block;
             // Blocks of 200 nested elements: the depth stays at 200 while the number of elements
             // grows with n.
             for (std::size_t i = 0; i < n / 200; ++i)
                 block += repeated("<x:d>", 200) + repeated("</x:d>", 200);
             return envelope("", "<x:B xmlns:x=\"urn:x\">" + block + "</x:B>", "");
         }},
    };
    // Each shape is measured at n and at 2n, that is 32768 and 65536.
    constexpr std::size_t n = 32 * 1024;
    for (const auto& shape : shapes) {
        const std::string small = shape.document(n);
        const std::string large = shape.document(2 * n);
        const Cost smallCost = costOfReading(small);
        const Cost largeCost = costOfReading(large);
        // Twice the document, at most about twice the allocations: nothing is done per pair of parts.
        EXPECT_LE(largeCost.allocations, 2 * smallCost.allocations + smallCost.allocations / 8 + 64) << shape.name;
        // What is held at the peak grows as the document does, and within a small multiple of it
        // (the parameters as strings, the open declarations), never a tree of every element.
        EXPECT_LE(largeCost.peakBytes, 2 * smallCost.peakBytes + smallCost.peakBytes / 4 + 64 * 1024) << shape.name;
        // Beyond the growth check, the peak may not exceed 16 bytes per byte of the larger
        // document. For one long parameter, that document holds 8 × 65536 = 512 KiB of text.
        EXPECT_LE(largeCost.peakBytes, 16 * large.size()) << shape.name << ": " << largeCost.peakBytes << " for "
                                                           << large.size();
    }
}

} // namespace

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace net {

enum class CompressionFormat { Gzip, Zlib };

// Inflated bodies larger than this count as no data: a small hostile body cannot fill the memory.
inline constexpr std::size_t kInflateLimit = std::size_t{64} << 20;

// The deflate level of compress(): zlib's default level, which the service's peers expect.
inline constexpr int kCompressionLevel = 6;

// Deflate with libdeflate at kCompressionLevel, in a gzip or zlib wrapper: real compression (a body
// must stay small on a phone's network) at a small fixed cost per stream.
std::string compress(std::string_view data, CompressionFormat format = CompressionFormat::Gzip);

// Inflates one complete gzip or zlib stream, told apart by its header. Empty data stays empty;
// anything else that is not exactly one complete stream (truncated, corrupt, trailing bytes), or
// that inflates to more than the limit, gives nothing.
std::optional<std::string> inflateStream(std::string_view data, std::size_t limit = kInflateLimit);

} // namespace net

#pragma once

// Whether the character is one that simplified Chinese writes and traditional Chinese does not (为,
// 数, 连, 设: the traditional texts write 為, 數, 連, 設).
bool isSimplifiedOnly(char32_t character);

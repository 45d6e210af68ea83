#pragma once

// Whether the character is one that traditional Chinese writes and simplified Chinese does not (為,
// 數, 連, 設: the simplified texts write 为, 数, 连, 设).
bool isTraditionalOnly(char32_t character);

// The blocks that the kernel takes from Tov_malloc and never gives back
// (pool blocks, coefficients of a zone or more) stay listed here for the
// life of the process, also when the structure that used them abandons
// them, so that leak checkers see them as kept rather than lost.
#pragma once

void tov_keep_block(void* block);

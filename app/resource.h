#pragma once
// Resource numbers of zwilix.exe.
#define IDI_ZWILIX 100

#pragma once

// The whole program from its start to one of its exits; never returns.
[[noreturn]] void RunTizo();

#pragma once
// Wall and processor time of a piece of work, and the median of runs: on a
// shared machine only the processor time means much.

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <vector>

namespace zw::bench {

struct TTimes {
    double Wall, Cpu;  // ms
};

inline TTimes Time(const std::function<void()>& f)
{
    const auto wall = std::chrono::steady_clock::now();
    const std::clock_t cpu = std::clock();
    f();
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count(),
            1000.0 * static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC};
}

inline TTimes Median(const std::vector<TTimes>& times)
{
    const auto median = [&](auto field) {
        std::vector<double> v;
        for (const TTimes& t : times)
            v.push_back(t.*field);
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    return {median(&TTimes::Wall), median(&TTimes::Cpu)};
}

} // namespace zw::bench

// Reading speed of the DXF reader over a generated drawing of mixed entities
// (about 40 MB, 300 000 entities, or the file DXFSCOPE_BENCH_DXF names): the
// pair layer alone, and the whole read with every entity built and filed.
// Bytes per second are the figures to compare with `wc -l` on the same file,
// whose path is printed first.
#include "database/dxf_layer.h"
#include "dxf_read/dxf_reader.h"
#include "platform/prompts.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int entity_groups = 60000; // five entities each

// Appends one DXF pair: the group code on a line, then its value on the next, both ended by CR LF.
void pair(std::string& out, int code, const std::string& value)
{
    out += std::to_string(code);
    out += "\r\n";
    out += value;
    out += "\r\n";
}

// Adding 1000 and dropping the first digit keeps the leading zeros: number(5, 7) goes through
// "1007" to "5.007". The thousandths must lie between 0 and 999, and the callers keep to that.
std::string number(int whole, int thousandths)
{
    return std::to_string(whole) + "." + std::to_string(1000 + thousandths).substr(1);
}

// Builds the whole file in memory from the loop counters, without random numbers, so each run
// reads the same bytes.
std::string generate()
{
    std::string text;
    pair(text, 0, "SECTION");
    pair(text, 2, "TABLES");
    pair(text, 0, "TABLE");
    pair(text, 2, "LAYER");
    // The entities below name their layer by i % 20, so this count and that divisor have to change
    // together.
    for (int layer = 0; layer < 20; ++layer) {
        pair(text, 0, "LAYER");
        pair(text, 2, "LAYER" + std::to_string(layer));
        pair(text, 62, std::to_string(layer % 13));
    }
    pair(text, 0, "ENDTAB");
    pair(text, 0, "ENDSEC");
    pair(text, 0, "SECTION");
    pair(text, 2, "ENTITIES");
    for (int i = 0; i < entity_groups; ++i) {
        const std::string layer = "LAYER" + std::to_string(i % 20);
        // The two divisors differ, so x and y start again at different times: group 10007 has x =
        // 0 and y = 2088.
        const int x = i % 10007;
        const int y = i % 7919;
        pair(text, 0, "LINE");
        pair(text, 8, layer);
        pair(text, 10, number(x, i % 997));
        pair(text, 20, number(y, i % 991));
        pair(text, 30, "0.000");
        pair(text, 11, number(x + 5, i % 983));
        pair(text, 21, number(y + 3, i % 977));
        pair(text, 31, "0.000");
        pair(text, 0, "CIRCLE");
        pair(text, 8, layer);
        // In DXF, colour 256 means the colour of the layer.
        pair(text, 62, "256");
        pair(text, 10, number(x, 500));
        pair(text, 20, number(y, 250));
        pair(text, 30, "0.000");
        pair(text, 40, number(1 + i % 50, 125));
        pair(text, 0, "ARC");
        pair(text, 8, layer);
        pair(text, 10, number(x, 0));
        pair(text, 20, number(y, 0));
        pair(text, 30, "0.000");
        pair(text, 40, "2.500");
        pair(text, 50, number(i % 360, 0));
        // The arc ends 90 degrees after its start and wraps at 360: group 300 runs from 300 to 30.
        pair(text, 51, number((i + 90) % 360, 0));
        pair(text, 0, "TEXT");
        pair(text, 8, layer);
        pair(text, 10, number(x, 0));
        pair(text, 20, number(y, 0));
        pair(text, 30, "0.000");
        pair(text, 40, "1.800");
        pair(text, 1, "Label " + std::to_string(i));
        pair(text, 0, "POLYLINE");
        pair(text, 8, layer);
        // Flag 66 announces that VERTEX records follow, and the SEQEND after the loop ends them.
        // In group 70 the value 1 marks a closed polyline, so every second one is closed.
        pair(text, 66, "1");
        pair(text, 70, std::to_string(i % 2));
        for (int v = 0; v < 4; ++v) {
            pair(text, 0, "VERTEX");
            pair(text, 8, layer);
            pair(text, 10, number(x + v, v * 250));
            pair(text, 20, number(y + v % 2, v * 125));
            pair(text, 30, "0.000");
        }
        pair(text, 0, "SEQEND");
        pair(text, 8, layer);
    }
    pair(text, 0, "ENDSEC");
    pair(text, 0, "EOF");
    return text;
}

// The static is set on the first call, which writes the file; later calls return the same path.
// Both benchmarks call this before their loops, so writing is not timed.
const std::filesystem::path& drawing_path()
{
    static const std::filesystem::path path = [] {
        // DXFSCOPE_BENCH_DXF names an existing drawing to read instead.
        if (const char* given = std::getenv("DXFSCOPE_BENCH_DXF"))
            return std::filesystem::path(given);
        const auto file = std::filesystem::temp_directory_path() / "dxfscope-read-bench.dxf";
        const std::string text = generate();
        // Binary mode keeps the line ends as generated. The stream is a temporary, closed at the
        // end of the statement and so before a reader opens the file.
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
        std::printf("drawing: %s (%zu bytes)\n", file.c_str(), text.size());
        return file;
    }();
    return path;
}

void BM_pair_reading(benchmark::State& state)
{
    const auto& path = drawing_path();
    for (auto _ : state) {
        DXF_Reader reader(path.string());
        std::int64_t pairs = 0;
        // Group code 0 is a valid pair and is counted; a negative code ends the loop.
        while (reader.next_group_code() >= 0)
            ++pairs;
        benchmark::DoNotOptimize(pairs);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_pair_reading)->Unit(benchmark::kMillisecond);

void BM_read_file(benchmark::State& state)
{
    const auto& path = drawing_path();
    Silent_prompts prompts;
    // The prompts are a local object, so they are uninstalled again before the function returns.
    install_prompts(&prompts);
    std::int64_t entities = 0;
    for (auto _ : state) {
        // Reader and layers live inside the loop, so destroying them is part of the measured time.
        DXF_Reader reader(path.string());
        reader.read_file();
        Layer_sequence layers = reader.take_layers();
        // Reset for each read, so that the counter shows the entities of one read and not the sum
        // of all.
        entities = 0;
        for (const auto& layer : layers)
            for (const auto& list : layer->entity_lists())
                entities += list->num_entities();
    }
    install_prompts(nullptr);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
    state.counters["entities"] = static_cast<double>(entities);
}
BENCHMARK(BM_read_file)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// Saves and loads a chain of 100,000 linked objects in the binary and XML
// forms, beside cereal's binary and XML archives doing the same. Each reports
// the bytes it writes per object and its MB/s; the ratios to cereal follow
// the table, and the loads are measured once more each in a process of its
// own, so that their figures do not depend on the rows before. Every save,
// the engine's and cereal's alike, writes into the same kind of sink: a
// string stream over memory reserved before the timing and reused by each
// round, so neither side pays for the stream growing, for fresh pages or for
// copying its result out.
#include <cstdlib>
#include <benchmark/benchmark.h>

#include <cereal/archives/binary.hpp>
#include <cereal/archives/xml.hpp>
#include <cereal/types/memory.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/ratioreporter.h"
#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/reflect/reflector.h"
#include "quarn/serialize/binarysavetoken.h"
#include "quarn/serialize/serializationannotation.h"
#include "quarn/serialize/serializer.h"
#include "quarn/serialize/xmlsavetoken.h"

namespace {

// The smoke run of the test suite (QUARN_BENCH_SMOKE set) only checks that the
// benchmark works, on a small graph.
const int OBJECTS = std::getenv("QUARN_BENCH_SMOKE") ? 1000 : 100000;

class Item : public quarn::core::RefCounted
{
public:
    Item* getNext() const { return next.get(); }
    void setNext(Item* item) { next = item; }
    int id = 0;
    float weight = 0.0f;
    std::string name;
    quarn::core::RefPtr<Item> next;
};

// The same data for cereal: shared pointers follow the chain.
struct CerealItem
{
    int id = 0;
    float weight = 0.0f;
    std::string name;
    std::shared_ptr<CerealItem> next;
    template <class A>
    void serialize(A& archive)
    {
        archive(id, weight, name, next);
    }
};

const bool g_registered = [] {
    quarn::reflect::Reflector<Item>("bench::Item")
        .base<quarn::core::RefCounted>()
        .annotate(new quarn::serialize::SerializationAnnotation)
        .constructor<>()
        .property("id", &Item::id)
        .property("weight", &Item::weight)
        .property("name", &Item::name)
        .property("next", &Item::getNext, &Item::setNext);
    return true;
}();

quarn::core::RefPtr<Item> makeChain()
{
    quarn::core::RefPtr<Item> head(new Item);
    Item* at = head.get();
    for (int i = 1; i < OBJECTS; ++i) {
        at->id = i;
        at->weight = 0.5f * static_cast<float>(i);
        at->name = "item";
        at->next = new Item;
        at = at->next.get();
    }
    return head;
}

// Unlinks a chain front to back, so destruction does not recurse 100,000 deep.
template <class P>
void dropChain(P& head)
{
    while (head) {
        P next = head->next;
        head->next = nullptr;
        head = next;
    }
}

// cereal follows shared pointers by recursion, which a chain 100,000 deep
// would overflow: its objects sit in a vector and each links the one before.
using CerealGraph = std::vector<std::shared_ptr<CerealItem>>;

CerealGraph makeCerealChain()
{
    CerealGraph items;
    items.reserve(OBJECTS);
    for (int i = 0; i < OBJECTS; ++i) {
        auto item = std::make_shared<CerealItem>();
        item->id = i;
        item->weight = 0.5f * static_cast<float>(i);
        item->name = "item";
        if (!items.empty())
            item->next = items.back();
        items.push_back(std::move(item));
    }
    return items;
}

void dropCereal(CerealGraph& items)
{
    for (auto& item : items)
        item->next.reset();
    items.clear();
}

// A string stream writing into a block kept from round to round and shared
// by every benchmark, its pages touched before any timing.
class ReusedSink
{
public:
    static ReusedSink& instance()
    {
        static ReusedSink sink;
        return sink;
    }

    // A stream at the start of the block, its put area the whole capacity.
    std::ostringstream open()
    {
        m_block.clear();
        return std::ostringstream(std::move(m_block));
    }

    // Takes the block back from the stream; the bytes it wrote.
    std::size_t close(std::ostringstream& out)
    {
        const auto written = static_cast<std::size_t>(out.tellp());
        m_block = std::move(out).str();
        return written;
    }

private:
    ReusedSink()
    {
        m_block.resize(std::size_t(64) << 20, '\0');
        m_block.clear();
    }

    std::string m_block;
};

void reportBytes(benchmark::State& state, std::size_t fileBytes)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileBytes));
    state.counters["bytes/object"] = static_cast<double>(fileBytes) / OBJECTS;
}

template <class Token>
void quarnSave(benchmark::State& state)
{
    auto chain = makeChain();
    std::size_t bytes = 0;
    ReusedSink& sink = ReusedSink::instance();
    for (auto _ : state) {
        std::ostringstream out = sink.open();
        Token token;
        quarn::serialize::Serializer::saveToStream(out, quarn::reflect::Value(chain.get()), token);
        bytes = sink.close(out);
    }
    reportBytes(state, bytes);
    dropChain(chain);
}

template <class Token>
void quarnLoad(benchmark::State& state)
{
    quarn::core::debug::StackTrace::enabled = false;
    auto chain = makeChain();
    std::ostringstream out;
    Token token;
    quarn::serialize::Serializer::saveToStream(out, quarn::reflect::Value(chain.get()), token);
    dropChain(chain);
    const std::string file = out.str();
    for (auto _ : state) {
        std::istringstream in(file);
        quarn::core::RefPtr<Item> loaded(quarn::serialize::Serializer::loadFromStream(in).getPointer<Item>());
        dropChain(loaded);
    }
    reportBytes(state, file.size());
}

template <class Archive>
void cerealSave(benchmark::State& state)
{
    auto chain = makeCerealChain();
    std::size_t bytes = 0;
    ReusedSink& sink = ReusedSink::instance();
    for (auto _ : state) {
        std::ostringstream out = sink.open();
        {
            Archive archive(out);
            archive(chain);
        }
        bytes = sink.close(out);
    }
    reportBytes(state, bytes);
    dropCereal(chain);
}

template <class Out, class In>
void cerealLoad(benchmark::State& state)
{
    auto chain = makeCerealChain();
    std::ostringstream out;
    {
        Out archive(out);
        archive(chain);
    }
    dropCereal(chain);
    const std::string file = out.str();
    for (auto _ : state) {
        std::istringstream in(file);
        CerealGraph loaded;
        {
            In archive(in);
            archive(loaded);
        }
        dropCereal(loaded);
    }
    reportBytes(state, file.size());
}

} // namespace

BENCHMARK(quarnSave<quarn::serialize::BinarySaveToken>)->Name("quarn/binary/save")->Unit(benchmark::kMillisecond);
BENCHMARK(quarnLoad<quarn::serialize::BinarySaveToken>)->Name("quarn/binary/load")->Unit(benchmark::kMillisecond);
BENCHMARK(quarnSave<quarn::serialize::XMLSaveToken>)->Name("quarn/xml/save")->Unit(benchmark::kMillisecond);
BENCHMARK(quarnLoad<quarn::serialize::XMLSaveToken>)->Name("quarn/xml/load")->Unit(benchmark::kMillisecond);
BENCHMARK(cerealSave<cereal::BinaryOutputArchive>)->Name("cereal/binary/save")->Unit(benchmark::kMillisecond);
BENCHMARK(cerealLoad<cereal::BinaryOutputArchive, cereal::BinaryInputArchive>)
    ->Name("cereal/binary/load")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(cerealSave<cereal::XMLOutputArchive>)->Name("cereal/xml/save")->Unit(benchmark::kMillisecond);
BENCHMARK(cerealLoad<cereal::XMLOutputArchive, cereal::XMLInputArchive>)
    ->Name("cereal/xml/load")
    ->Unit(benchmark::kMillisecond);
int main(int argc, char** argv)
{
    return quarnbench::runWithRatios(argc, argv,
                                     {{"quarn/binary/save", "cereal/binary/save"},
                                      {"quarn/binary/load", "cereal/binary/load"},
                                      {"quarn/xml/save", "cereal/xml/save"},
                                      {"quarn/xml/load", "cereal/xml/load"}},
                                     false,
                                     {{"quarn/binary/load", "cereal/binary/load"},
                                      {"quarn/xml/load", "cereal/xml/load"}});
}

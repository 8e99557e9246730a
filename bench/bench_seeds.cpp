// Every clipboard stream and project of the fuzz seeds, as the designer meets them: a
// stream pasted, laid out and its looks drawn as the first paint draws them; a project
// opened and every look of it drawn. One benchmark per file ("paste/<name>",
// "project/<name>"), wall clock, one round per iteration; no input may take more than a
// moment.
//
// The crafted streams (paste/crafted-*, a kilobyte or two asking for looks of hundreds of
// megabytes) again as "crafted-paste/<name>", each beside its peer in the same run: the
// same stream with its item made ordinary (its sizes, shadow offset and font a twentieth,
// the same bytes long), alternated, 5 rounds. Each side gives its CPU and wall time and
// what it held at most beyond what the process held before: resident memory (the peak
// reset before each round, the heap's free memory given back first) and the pixels of
// bitmaps and drawing surfaces (tessel::PeakPixelBytes).
#include "document/KJDoc.h"
#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "framework/core/MessageBox.h"
#include "framework/core/PackedBitmap.h"
#include "model/Clipboard.h"
#include "model/GroupItem.h"
#include "model/RenderBudget.h"
#include "model/items/ImageItemBase.h"

#include "Alternate.h"

#include <benchmark/benchmark.h>

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace {

QString SeedFolder(const char* target)
{
    const char* root = std::getenv("TESSEL_SOURCE_DIR");
    return QString::fromUtf8(root ? root : TESSEL_SOURCE_DIR_DEFAULT) + QStringLiteral("/fuzz/seeds/")
        + QLatin1String(target);
}

// Every look of the items drawn, as their first paint draws it.
void DrawLooks(const CItemList& items)
{
    for (CItem* item : items)
        if (auto* picture = dynamic_cast<CImageItemBase*>(item))
            benchmark::DoNotOptimize(picture->StateBitmap(0).GetWidth());
}

void BM_Paste(benchmark::State& state, const QByteArray& bytes)
{
    int pasted = 0;
    for (auto _ : state) {
        render_budget::Reset();
        CGroupItem group;
        int counter = 1;
        pasted = PasteItemStream(group, bytes.constData(), std::size_t(bytes.size()), counter, true);
        CItemList items;
        for (int i = 0; i < group.GetChildCount(); ++i) {
            group.GetChild(i)->RecalcLayout(); // as the editor does after a paste
            items.push_back(group.GetChild(i));
        }
        DrawLooks(items);
    }
    state.counters["items"] = pasted; // -1: the stream was refused whole
    render_budget::Reset();
}

void BM_Open(benchmark::State& state, const QString& path)
{
    const CString file = CString::FromQString(path);
    for (auto _ : state) {
        render_budget::Reset();
        CKJDoc doc;
        if (!doc.OnOpenDocument(file)) {
            state.SkipWithError("the seed does not open");
            break;
        }
        CItemList items;
        doc.CollectAllItems(items);
        DrawLooks(items);
    }
    render_budget::Reset();
}

// A value of /proc/self/status in kB ("VmRSS:", "VmHWM:").
long StatusKB(const char* key)
{
    long value = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, key, std::strlen(key)) == 0)
                value = std::atol(line + std::strlen(key));
        std::fclose(f);
    }
    return value;
}

struct PasteCost {
    double cpu = 0, wall = 0, residentMB = 0, pixelsMB = 0;
};

// One paste of the stream and the first paint of its looks, as BM_Paste does it.
PasteCost MeasurePaste(const QByteArray& bytes)
{
    render_budget::Reset();
    malloc_trim(0); // what earlier rounds freed is not counted as held
    const long before = StatusKB("VmRSS:");
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f); // the peak starts again from what is resident now
        std::fclose(f);
    }
    const std::size_t pixelsBefore = tessel::PixelBytesInUse();
    tessel::ResetPeakPixelBytes();
    PasteCost cost;
    const double cpu = benchpair::ThreadSeconds(), wall = benchpair::WallSeconds();
    {
        CGroupItem group;
        int counter = 1;
        PasteItemStream(group, bytes.constData(), std::size_t(bytes.size()), counter, true);
        CItemList items;
        for (int i = 0; i < group.GetChildCount(); ++i) {
            group.GetChild(i)->RecalcLayout();
            items.push_back(group.GetChild(i));
        }
        DrawLooks(items);
        cost.cpu = benchpair::ThreadSeconds() - cpu;
        cost.wall = benchpair::WallSeconds() - wall;
        cost.residentMB = double(StatusKB("VmHWM:") - before) / 1024.0;
        cost.pixelsMB = double(tessel::PeakPixelBytes() - pixelsBefore) / 1048576.0;
    }
    return cost;
}

// The stream with its item made ordinary: a twentieth of its sizes, shadow offset and font.
QByteArray OrdinaryPeer(const QByteArray& bytes)
{
    CGroupItem group;
    int counter = 1;
    if (PasteItemStream(group, bytes.constData(), std::size_t(bytes.size()), counter, false) != 1)
        return {};
    auto* item = dynamic_cast<CImageItemBase*>(group.GetChild(0));
    if (!item)
        return {};
    item->m_nRenderWidth /= 20;
    item->m_nRenderHeight /= 20;
    item->m_nWidth /= 20;
    item->m_nHeight /= 20;
    item->m_nShadowOffset /= 20;
    item->m_lf.lfHeight /= 20;
    item->m_bSelected = 1;
    CMemFile f;
    CArchive ar(&f, CArchive::store);
    WriteSelection(group, ar, false);
    ar.Close();
    const std::vector<BYTE> out = f.Bytes();
    return QByteArray(reinterpret_cast<const char*>(out.data()), qsizetype(out.size()));
}

void BM_CraftedPaste(benchmark::State& state, const QByteArray& crafted)
{
    const QByteArray ordinary = OrdinaryPeer(crafted);
    if (ordinary.isEmpty()) {
        state.SkipWithError("the stream is not one picture item");
        return;
    }
    std::vector<PasteCost> ours, peer;
    for (auto _ : state) {
        MeasurePaste(crafted); // warm-up each
        MeasurePaste(ordinary);
        for (int round = 0; round < 5; ++round) {
            if (round % 2 == 0) {
                ours.push_back(MeasurePaste(crafted));
                peer.push_back(MeasurePaste(ordinary));
            } else {
                peer.push_back(MeasurePaste(ordinary));
                ours.push_back(MeasurePaste(crafted));
            }
        }
    }
    auto median = [](const std::vector<PasteCost>& v, double PasteCost::*field) {
        std::vector<double> x;
        for (const PasteCost& c : v)
            x.push_back(c.*field);
        return benchpair::Median(x);
    };
    auto most = [](const std::vector<PasteCost>& v, double PasteCost::*field) {
        double m = 0;
        for (const PasteCost& c : v)
            m = std::max(m, c.*field);
        return m;
    };
    state.counters["bytes"] = double(crafted.size());
    state.counters["peer_bytes"] = double(ordinary.size());
    state.counters["cpu_ms"] = median(ours, &PasteCost::cpu) * 1e3;
    state.counters["wall_ms"] = median(ours, &PasteCost::wall) * 1e3;
    state.counters["peak_MB"] = most(ours, &PasteCost::residentMB);
    state.counters["pixels_MB"] = most(ours, &PasteCost::pixelsMB);
    state.counters["peer_cpu_ms"] = median(peer, &PasteCost::cpu) * 1e3;
    state.counters["peer_wall_ms"] = median(peer, &PasteCost::wall) * 1e3;
    state.counters["peer_peak_MB"] = most(peer, &PasteCost::residentMB);
    state.counters["peer_pixels_MB"] = most(peer, &PasteCost::pixelsMB);
    state.counters["x_peer_cpu"] =
        median(ours, &PasteCost::cpu) > 0 ? median(peer, &PasteCost::cpu) / median(ours, &PasteCost::cpu) : 0;
    render_budget::Reset();
}

// Registered before main runs benchmarks: one per seed file.
const bool registered = [] {
    // A reduced look tells the user once; here nobody reads it.
    SetMessageBoxHandler([](const CString&, const CString&, unsigned) { return IDOK; });
    for (const char* target : {"paste", "project", "crafted"}) {
        const QDir folder(SeedFolder(target));
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
            const QString path = folder.filePath(name);
            const std::string label = std::string(target) + "/" + name.toStdString();
            if (target[1] == 'a') {
                QFile f(path);
                if (!f.open(QIODevice::ReadOnly))
                    continue;
                const QByteArray bytes = f.readAll();
                benchmark::RegisterBenchmark(label.c_str(),
                                             [bytes](benchmark::State& state) { BM_Paste(state, bytes); })
                    ->Unit(benchmark::kMillisecond)
                    ->MinTime(0.5);
                if (name.startsWith(QLatin1String("crafted-")))
                    benchmark::RegisterBenchmark(("crafted-paste/" + name.toStdString()).c_str(),
                                                 [bytes](benchmark::State& state) { BM_CraftedPaste(state, bytes); })
                        ->Unit(benchmark::kMillisecond)
                        ->Iterations(1);
            } else {
                benchmark::RegisterBenchmark(label.c_str(), [path](benchmark::State& state) { BM_Open(state, path); })
                    ->Unit(benchmark::kMillisecond)
                    ->MinTime(0.5);
            }
        }
    }
    return true;
}();

} // namespace

// The whole-site build as a program, for side-by-side runs with another generator:
//   site_build write <pages> <project>   writes the text site of that many pages
//   site_build build <project> <folder>  opens the project file and generates its site
//   site_build open <project>            opens the project file only
// "build" prints the milliseconds of opening and of generating on one line, with their CPU
// time and page faults; "open" the same of the open alone. It runs as the
// designer does (a GUI application, text laid out); with --headless under a core
// application, where no text is measured; with --no-text-cache every text is laid out
// anew (the output must be the same, byte for byte); with --small-pages the heap grown for
// the read is not advised for large pages.
#include "framework/core/KeptState.h"
#include "BenchApplication.h"
#include "BenchProjects.h"

#include "document/Generate.h"
#include "document/KJDoc.h"
#include "framework/core/Dc.h"
#include "framework/core/HeapGrowth.h"
#include "model/PublishContext.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Resident memory of the process in MB.
double ResidentMB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * 4096.0 / 1e6;
}

double PeakMB()
{
    double peak = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmHWM:", 6) == 0)
                peak = std::atof(line + 6) / 1000.0;
        std::fclose(f);
    }
    return peak;
}

double Now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// CPU time of the process (user and system, and the system's part) in ms, and its page
// faults so far.
struct Usage {
    double cpuMs = 0, systemMs = 0;
    long faults = 0;
};

Usage Used()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return {ms(u.ru_utime) + ms(u.ru_stime), ms(u.ru_stime), u.ru_minflt + u.ru_majflt};
}

} // namespace

int main(int argc, char** argv)
{
    const bool headless = benchapp::TakeHeadlessFlag(argc, argv);
    // --small-pages: the heap grown for the read is not advised for large pages
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--small-pages") == 0) {
            tessel::CHeapGrowth::SetLargePages(false);
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    if (argc == 5 && std::strcmp(argv[4], "--no-text-cache") == 0) {
        kept_state::Set(KeptState::TextLayouts, false);
        --argc;
    }
    const auto app = benchapp::MakeApplication(argc, argv, headless);
    if (argc == 4 && std::strcmp(argv[1], "write") == 0) {
        auto doc = benchprojects::MakeTextSite(std::atoi(argv[2]));
        return doc->OnSaveDocument(argv[3]) ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "open") == 0) {
        const double before = ResidentMB();
        const double start = Now();
        const Usage atStart = Used();
        CKJDoc doc;
        if (!doc.OnOpenDocument(argv[2]))
            return 1;
        const double opened = Now();
        const Usage atOpen = Used();
        std::printf("open %.1f ms, project in memory %.1f MB, %s, %s, open cpu %.1f ms, open system %.1f ms, "
                    "open faults %ld\n",
                    opened - start, ResidentMB() - before, benchapp::Mode(headless),
                    tessel::CHeapGrowth::LargePages() ? "large pages" : "small pages", atOpen.cpuMs - atStart.cpuMs,
                    atOpen.systemMs - atStart.systemMs, atOpen.faults - atStart.faults);
        std::fflush(stdout);
        std::_Exit(0);
    }
    if (argc == 4 && std::strcmp(argv[1], "build") == 0) {
        const double before = ResidentMB();
        const double start = Now();
        const Usage atStart = Used();
        CKJDoc doc;
        if (!doc.OnOpenDocument(argv[2]))
            return 1;
        const double opened = Now();
        const Usage atOpen = Used();
        const double loadedMB = ResidentMB() - before;
        CPublishContext context;
        context.m_strOutputFolder = argv[3];
        context.m_nMode = kPublishExport;
        context.m_bUploadAll = 1;
        CString error;
        if (GenerateWebsite(doc, context, &error) != 1) {
            std::fprintf(stderr, "%s\n", error.GetString());
            return 1;
        }
        const double generated = Now();
        const Usage atEnd = Used();
        std::printf(
            "open %.1f ms, generate %.1f ms, %d files, project in memory %.1f MB, peak %.1f MB, %s, %s, "
            "open cpu %.1f ms, generate cpu %.1f ms, open system %.1f ms, open faults %ld, generate faults %ld\n",
            opened - start, generated - opened, int(context.GetFileCount()), loadedMB, PeakMB(),
            benchapp::Mode(headless), tessel::CHeapGrowth::LargePages() ? "large pages" : "small pages",
            atOpen.cpuMs - atStart.cpuMs, atEnd.cpuMs - atOpen.cpuMs, atOpen.systemMs - atStart.systemMs,
            atOpen.faults - atStart.faults, atEnd.faults - atOpen.faults);
        std::fflush(stdout);
        std::_Exit(0); // the operating system frees the project faster than its destructors
    }
    std::fprintf(stderr,
                 "usage: site_build write <pages> <project> | build <project> <folder> [--headless] [--no-text-cache] "
                 "[--small-pages] | open <project> [--headless] [--small-pages]\n");
    return 2;
}

// Plot files for the import benchmarks, written once per kind and size into temporary
// files that are removed at exit.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <unistd.h>

namespace bench
{
enum class PlotKind
{
    // As pattern software writes it: one command per line, every pen-down point its own
    // PD, polylines of 8 points, a pen change now and then. The reader's worst realistic
    // case: two records per point.
    OnePdPerLine,
    // Strokes of 20 points in one PD each, the pen changing every stroke.
    LongRuns,
    // As LongRuns, with a page advance after every stroke.
    LongRunsPaged,
};

class CPlotRandom
{
public:
    int Next(int nRange)
    {
        m_nSeed = m_nSeed * 1103515245u + 12345u;
        return static_cast<int>((m_nSeed >> 8) % static_cast<unsigned>(nRange));
    }

private:
    unsigned m_nSeed = 12345;
};

inline std::string MakeOnePdPerLinePlot(std::size_t nBytes)
{
    std::string s = "IN;SP1;\n";
    CPlotRandom rnd;
    int nPolylines = 0;
    for (;;)
    {
        int x = 10000 + rnd.Next(80000);
        int y = 10000 + rnd.Next(50000);
        std::string strLines = "PU" + std::to_string(x) + "," + std::to_string(y) + ";\n";
        for (int i = 0; i < 8; ++i)
        {
            x += rnd.Next(601) - 300;
            y += rnd.Next(601) - 300;
            strLines += "PD" + std::to_string(x) + "," + std::to_string(y) + ";\n";
        }
        if (++nPolylines % 1000 == 0)
            strLines += "SP" + std::to_string(nPolylines / 1000 % 7 + 1) + ";\n";
        if (s.size() + strLines.size() + 4 > nBytes)
            break;
        s += strLines;
    }
    s += "PU;\n";
    s.resize(nBytes, ' ');
    return s;
}

inline std::string MakeLongRunsPlot(std::size_t nBytes, bool bPages)
{
    std::string s = "IN;";
    CPlotRandom rnd;
    int nPen = 1;
    for (;;)
    {
        std::string strLine = "SP" + std::to_string(nPen) + ";PU";
        nPen = nPen % 7 + 1;
        strLine += std::to_string(rnd.Next(40000));
        strLine += ',';
        strLine += std::to_string(rnd.Next(40000));
        strLine += ";PD";
        for (int i = 0; i < 40; ++i)
        {
            if (i > 0)
                strLine += ',';
            strLine += std::to_string(rnd.Next(40000));
        }
        strLine += bPages ? ";PG;\n" : ";\n";
        if (s.size() + strLine.size() + 3 > nBytes)
            break;
        s += strLine;
    }
    s += "PU;";
    s.resize(nBytes, ' ');
    return s;
}

inline std::string MakePlot(PlotKind kind, std::size_t nBytes)
{
    switch (kind)
    {
    case PlotKind::OnePdPerLine:
        return MakeOnePdPerLinePlot(nBytes);
    case PlotKind::LongRuns:
        return MakeLongRunsPlot(nBytes, false);
    default:
        return MakeLongRunsPlot(nBytes, true);
    }
}

// The path of a temporary file holding the plot of this kind and size.
inline const std::string& PlotFile(PlotKind kind, std::size_t nBytes)
{
    static std::map<std::tuple<PlotKind, std::size_t>, std::string> s_files;
    static struct Cleanup
    {
        ~Cleanup()
        {
            for (const auto& [key, strFile] : s_files)
                std::remove(strFile.c_str());
        }
    } s_cleanup;
    const auto key = std::make_tuple(kind, nBytes);
    auto it = s_files.find(key);
    if (it != s_files.end())
        return it->second;
    std::string strPath = "/tmp/bench_plot_XXXXXX";
    const int fd = ::mkstemp(strPath.data());
    const std::string strBytes = MakePlot(kind, nBytes);
    if (fd < 0 ||
        ::write(fd, strBytes.data(), strBytes.size()) != static_cast<ssize_t>(strBytes.size()))
        std::abort();
    ::close(fd);
    return s_files.emplace(key, strPath).first->second;
}
} // namespace bench

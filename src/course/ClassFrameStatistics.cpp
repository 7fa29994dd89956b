#include "ClassFrameStatistics.h"

#include "GradeTableQueries.h"
#include "SubjectOutline.h"

FrameStatistics ClassFrameStatistics(RecordCursor &cursor, const QString &database, qint16 subject, const QString &className)
{
    const SubjectOutline outline = ReadSubjectOutline(cursor, database, subject);
    std::vector<FrameFacts> frames;
    frames.reserve(outline.frames.size());
    for (const OutlineFrame &f : outline.frames)
        frames.push_back({f.name, outline.framePoints(f.codes), f.passMark});
    std::vector<QString> texts;
    for (StudentResults &s : ClassResults(cursor, database, subject, className))
        texts.push_back(std::move(s.resultsText));
    return ComputeFrameStatistics(frames, texts);
}

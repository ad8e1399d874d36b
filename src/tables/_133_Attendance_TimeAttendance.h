/*
 * Declares the row layout, store and loader of the time-attendance table, all tied to the one
 * column list below.
 */
#pragma once
// Timed attendance rewards; loaded, never read.
#include "tables/TableFamily.h"

// The first three columns match those of the day-attendance table in name and type, but the lists
// are separate, so a change to one does not reach the other. _Time keeps its capital letter as a
// member name.
#define _133_Attendance_TimeAttendance_COLUMNS(X) \
    X(_key, int32_t)                              \
    X(_reward, int32_t)                           \
    X(_reward_count, int32_t)                     \
    X(_Time, int32_t)

class _133_Attendance_TimeAttendance : public TableStore<_133_Attendance_TimeAttendance, int32_t> {
public:
    static constexpr const char* kName = "_133_Attendance_TimeAttendance";
    struct Values {
        _133_Attendance_TimeAttendance_COLUMNS(TABLE_FIELD)
    };
};

class _133_Attendance_TimeAttendance_Loader final : public TableLoader<_133_Attendance_TimeAttendance> {
public:
    _133_Attendance_TimeAttendance_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_133_Attendance_TimeAttendance>;

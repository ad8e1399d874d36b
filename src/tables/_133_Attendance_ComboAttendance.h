/*
 * Declares the row layout, store and loader of the combo-attendance table. The class passes itself
 * to TableStore, which gives it a base type of its own, separate from those of the other tables.
 */
#pragma once
// The steps of the combo-attendance reward.
#include "tables/TableFamily.h"

// A column name becomes the member name in Values, so renaming one here also means changing the
// code that reads that field.
#define _133_Attendance_ComboAttendance_COLUMNS(X) \
    X(_key, int32_t)                               \
    X(_reward, int32_t)                            \
    X(_reward_count, int32_t)                      \
    X(_combo_count, int32_t)

class _133_Attendance_ComboAttendance : public TableStore<_133_Attendance_ComboAttendance, int32_t> {
public:
    static constexpr const char* kName = "_133_Attendance_ComboAttendance";
    struct Values {
        _133_Attendance_ComboAttendance_COLUMNS(TABLE_FIELD)
    };
};

class _133_Attendance_ComboAttendance_Loader final : public TableLoader<_133_Attendance_ComboAttendance> {
public:
    _133_Attendance_ComboAttendance_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_133_Attendance_ComboAttendance>;

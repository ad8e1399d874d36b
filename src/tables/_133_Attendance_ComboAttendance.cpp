/*
 * Provides the out-of-line definitions of the combo-attendance table from its column list.
 */
#include "tables/_133_Attendance_ComboAttendance.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_133_Attendance_ComboAttendance, 10, _133_Attendance_ComboAttendance_COLUMNS)

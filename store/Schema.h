/*
 * Binds each record struct to its SQLite table: a RecordTable specialization gives the table's
 * name and a columns array listing, in the table's column order, each column's name, declared size
 * and a pointer to the field holding its value. Code walks that array instead of naming fields, as
 * the benchmark does to build create statements and to bind positional inserts, and Schema.cpp
 * derives from it the TableSchema lists that name checks use. Because those inserts bind values by
 * position, an entry's place in the array is its place in the table.
 */
#pragma once

#include "store/AudioModel.h"
#include "store/ContactModel.h"
#include "store/DeviceModel.h"
#include "store/DeviceSetModel.h"
#include "store/Friendlist.h"
#include "store/LocationCache.h"
#include "store/LocationModel.h"
#include "store/MessageModel.h"
#include "store/PhotoModel.h"
#include "store/ShortMessageModel.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The ten tables of the local store: for each record class its table, and its columns in order with
// their declared sizes and the fields that hold them. Every column is text; the sizes are declared
// only (SQLite stores values of any length).

template <class Record> struct Column {
    // The column's text as it appears in SQL; through the macro it is the field's own identifier,
    // so renaming a field renames its column. It views a literal, so it never dangles.
    std::string_view name;
    // Written as varchar(n) when a table is created from the array; SQLite does not cut longer
    // values to it.
    int declaredSize;
    // Selects the member holding the column's value: record.*field reads or assigns it, and an
    // empty optional binds as NULL, as insertRaw and filledRecord in the benchmark use it.
    std::optional<std::string> Record::*field;
};

// Declared but never defined: only the specializations below exist, so naming RecordTable for any
// other type is an incomplete-type error at compile time rather than an empty table.
template <class Record> struct RecordTable;

// The column's name is the field's, spelled once.
#define QUORVANE_COLUMN(Record, Field, Size)                                                                 \
    Column<Record> {                                                                                         \
#Field, Size, &Record::Field                                                                         \
    }

// The watch list's table. The length 35 counts the entries listed, and the size check in
// Schema.cpp requires DeviceModel to have exactly that many optional string fields.
template <> struct RecordTable<DeviceModel> {
    static constexpr std::string_view table = "favourite_info";
    static constexpr std::array<Column<DeviceModel>, 35> columns{{
        QUORVANE_COLUMN(DeviceModel, ActiveDate, 500),
        QUORVANE_COLUMN(DeviceModel, BabyName, 500),
        QUORVANE_COLUMN(DeviceModel, BindNumber, 200),
        QUORVANE_COLUMN(DeviceModel, DeviceType, 300),
        QUORVANE_COLUMN(DeviceModel, Birthday, 300),
        QUORVANE_COLUMN(DeviceModel, CreateTime, 500),
        QUORVANE_COLUMN(DeviceModel, CurrentFirmware, 200),
        QUORVANE_COLUMN(DeviceModel, DeviceID, 200),
        QUORVANE_COLUMN(DeviceModel, DeviceModelID, 200),
        QUORVANE_COLUMN(DeviceModel, Firmware, 200),
        QUORVANE_COLUMN(DeviceModel, Gender, 200),
        QUORVANE_COLUMN(DeviceModel, Grade, 200),
        QUORVANE_COLUMN(DeviceModel, HireExpireDate, 200),
        QUORVANE_COLUMN(DeviceModel, Date, 200),
        QUORVANE_COLUMN(DeviceModel, HomeAddress, 200),
        QUORVANE_COLUMN(DeviceModel, HomeLat, 200),
        QUORVANE_COLUMN(DeviceModel, HomeLng, 200),
        QUORVANE_COLUMN(DeviceModel, IsGuard, 200),
        QUORVANE_COLUMN(DeviceModel, Password, 200),
        QUORVANE_COLUMN(DeviceModel, PhoneCornet, 200),
        QUORVANE_COLUMN(DeviceModel, PhoneNumber, 200),
        QUORVANE_COLUMN(DeviceModel, Photo, 200),
        QUORVANE_COLUMN(DeviceModel, SchoolAddress, 200),
        QUORVANE_COLUMN(DeviceModel, SchoolLat, 200),
        QUORVANE_COLUMN(DeviceModel, SchoolLng, 200),
        QUORVANE_COLUMN(DeviceModel, SerialNumber, 200),
        QUORVANE_COLUMN(DeviceModel, UpdateTime, 200),
        QUORVANE_COLUMN(DeviceModel, UserId, 200),
        QUORVANE_COLUMN(DeviceModel, SetVersionNO, 200),
        QUORVANE_COLUMN(DeviceModel, ContactVersionNO, 200),
        QUORVANE_COLUMN(DeviceModel, OperatorType, 200),
        QUORVANE_COLUMN(DeviceModel, SmsNumber, 200),
        QUORVANE_COLUMN(DeviceModel, SmsBalanceKey, 200),
        QUORVANE_COLUMN(DeviceModel, SmsFlowKey, 200),
        QUORVANE_COLUMN(DeviceModel, LatestTime, 200),
    }};
};

template <> struct RecordTable<DeviceSetModel> {
    static constexpr std::string_view table = "device_set";
    // Settings of one watch, sharing BindNumber with its favourite_info row (the benchmark copies
    // it across). Some names start lower-case, such as weekAlarm1; findStoreColumn given
    // WeekAlarm1 still returns weekAlarm1, since only ASCII case differs.
    static constexpr std::array<Column<DeviceSetModel>, 37> columns{{
        QUORVANE_COLUMN(DeviceSetModel, BindNumber, 500),
        QUORVANE_COLUMN(DeviceSetModel, VersionNumber, 500),
        QUORVANE_COLUMN(DeviceSetModel, AutoAnswer, 200),
        QUORVANE_COLUMN(DeviceSetModel, ReportCallsPosition, 300),
        QUORVANE_COLUMN(DeviceSetModel, BodyFeelingAnswer, 500),
        QUORVANE_COLUMN(DeviceSetModel, ExtendEmergencyPower, 200),
        QUORVANE_COLUMN(DeviceSetModel, ClassDisable, 200),
        QUORVANE_COLUMN(DeviceSetModel, TimeSwitchMachine, 200),
        QUORVANE_COLUMN(DeviceSetModel, RefusedStrangerCalls, 200),
        QUORVANE_COLUMN(DeviceSetModel, WatchOffAlarm, 200),
        QUORVANE_COLUMN(DeviceSetModel, WatchCallVoice, 200),
        QUORVANE_COLUMN(DeviceSetModel, WatchCallVibrate, 200),
        QUORVANE_COLUMN(DeviceSetModel, WatchInformationSound, 200),
        QUORVANE_COLUMN(DeviceSetModel, WatchInformationShock, 200),
        QUORVANE_COLUMN(DeviceSetModel, ClassDisabled1, 200),
        QUORVANE_COLUMN(DeviceSetModel, ClassDisabled2, 200),
        QUORVANE_COLUMN(DeviceSetModel, ClassDisabled3, 200),
        QUORVANE_COLUMN(DeviceSetModel, ClassDisabled4, 200),
        QUORVANE_COLUMN(DeviceSetModel, WeekDisabled, 200),
        QUORVANE_COLUMN(DeviceSetModel, TimerOpen, 200),
        QUORVANE_COLUMN(DeviceSetModel, TimerClose, 200),
        QUORVANE_COLUMN(DeviceSetModel, BrightScreen, 200),
        QUORVANE_COLUMN(DeviceSetModel, weekAlarm1, 200),
        QUORVANE_COLUMN(DeviceSetModel, weekAlarm2, 200),
        QUORVANE_COLUMN(DeviceSetModel, weekAlarm3, 200),
        QUORVANE_COLUMN(DeviceSetModel, alarm1, 200),
        QUORVANE_COLUMN(DeviceSetModel, alarm2, 200),
        QUORVANE_COLUMN(DeviceSetModel, alarm3, 200),
        QUORVANE_COLUMN(DeviceSetModel, locationMode, 200),
        QUORVANE_COLUMN(DeviceSetModel, locationTime, 200),
        QUORVANE_COLUMN(DeviceSetModel, flowerNumber, 200),
        QUORVANE_COLUMN(DeviceSetModel, StepCalculate, 200),
        QUORVANE_COLUMN(DeviceSetModel, SleepCalculate, 200),
        QUORVANE_COLUMN(DeviceSetModel, HrCalculate, 200),
        QUORVANE_COLUMN(DeviceSetModel, SosMsgswitch, 200),
        QUORVANE_COLUMN(DeviceSetModel, TimeZone, 200),
        QUORVANE_COLUMN(DeviceSetModel, Language, 200),
    }};
};

template <> struct RecordTable<ContactModel> {
    static constexpr std::string_view table = "contact_tal";
    // One row per phone-book entry, tied to its watch by BindNumber. HeadImg declares 2000, the
    // widest size in these tables; as with every size, longer values are still stored.
    static constexpr std::array<Column<ContactModel>, 9> columns{{
        QUORVANE_COLUMN(ContactModel, BindNumber, 500),
        QUORVANE_COLUMN(ContactModel, DeviceContactId, 500),
        QUORVANE_COLUMN(ContactModel, Relationship, 200),
        QUORVANE_COLUMN(ContactModel, Photo, 300),
        QUORVANE_COLUMN(ContactModel, PhoneNumber, 500),
        QUORVANE_COLUMN(ContactModel, PhoneShort, 200),
        QUORVANE_COLUMN(ContactModel, Type, 200),
        QUORVANE_COLUMN(ContactModel, ObjectId, 200),
        QUORVANE_COLUMN(ContactModel, HeadImg, 2000),
    }};
};

template <> struct RecordTable<Friendlist> {
    static constexpr std::string_view table = "friendlist_tal";
    // Six entries matching Friendlist's six fields; like contact_tal its rows carry the watch's
    // BindNumber first.
    static constexpr std::array<Column<Friendlist>, 6> columns{{
        QUORVANE_COLUMN(Friendlist, BindNumber, 500),
        QUORVANE_COLUMN(Friendlist, DeviceFriendId, 500),
        QUORVANE_COLUMN(Friendlist, Relationship, 500),
        QUORVANE_COLUMN(Friendlist, FriendDevicedId, 200),
        QUORVANE_COLUMN(Friendlist, Name, 200),
        QUORVANE_COLUMN(Friendlist, Phone, 200),
    }};
};

template <> struct RecordTable<AudioModel> {
    static constexpr std::string_view table = "audio_table";
    // Rows keyed by DeviceVoiceId and tied to a watch by DeviceID rather than BindNumber; Path,
    // CreateTime and UpdateTime declare 1000.
    static constexpr std::array<Column<AudioModel>, 11> columns{{
        QUORVANE_COLUMN(AudioModel, DeviceVoiceId, 500),
        QUORVANE_COLUMN(AudioModel, DeviceID, 500),
        QUORVANE_COLUMN(AudioModel, State, 200),
        QUORVANE_COLUMN(AudioModel, Type, 200),
        QUORVANE_COLUMN(AudioModel, ObjectId, 200),
        QUORVANE_COLUMN(AudioModel, Mark, 200),
        QUORVANE_COLUMN(AudioModel, Path, 1000),
        QUORVANE_COLUMN(AudioModel, Length, 500),
        QUORVANE_COLUMN(AudioModel, MsgType, 200),
        QUORVANE_COLUMN(AudioModel, CreateTime, 1000),
        QUORVANE_COLUMN(AudioModel, UpdateTime, 1000),
    }};
};

template <> struct RecordTable<MessageModel> {
    // Binding goes through the member pointers, so MessageModel's own field order does not affect
    // inserts; only this array's order does.
    static constexpr std::string_view table = "message_tab";
    static constexpr std::array<Column<MessageModel>, 6> columns{{
        QUORVANE_COLUMN(MessageModel, DeviceID, 500),
        QUORVANE_COLUMN(MessageModel, Type, 200),
        QUORVANE_COLUMN(MessageModel, AddDevice, 300),
        QUORVANE_COLUMN(MessageModel, Content, 500),
        QUORVANE_COLUMN(MessageModel, Message, 200),
        QUORVANE_COLUMN(MessageModel, CreateTime, 200),
    }};
};

template <> struct RecordTable<ShortMessageModel> {
    static constexpr std::string_view table = "short_message";
    // Device and deviceID are separate columns. A case-blind lookup of DeviceID returns deviceID,
    // while Device, being shorter, never matches that name.
    static constexpr std::array<Column<ShortMessageModel>, 7> columns{{
        QUORVANE_COLUMN(ShortMessageModel, Device, 500),
        QUORVANE_COLUMN(ShortMessageModel, DeviceSMSID, 200),
        QUORVANE_COLUMN(ShortMessageModel, deviceID, 300),
        QUORVANE_COLUMN(ShortMessageModel, Type, 500),
        QUORVANE_COLUMN(ShortMessageModel, Phone, 200),
        QUORVANE_COLUMN(ShortMessageModel, SMS, 200),
        QUORVANE_COLUMN(ShortMessageModel, CreateTime, 200),
    }};
};

template <> struct RecordTable<LocationCache> {
    static constexpr std::string_view table = "location_cache";
    // No column here names a watch. It is the one table the benchmark's import creates but neither
    // drops nor fills.
    static constexpr std::array<Column<LocationCache>, 5> columns{{
        QUORVANE_COLUMN(LocationCache, LatitudeCache, 300),
        QUORVANE_COLUMN(LocationCache, LongitudeCache, 300),
        QUORVANE_COLUMN(LocationCache, LocationAddress, 500),
        QUORVANE_COLUMN(LocationCache, LocationCacheType, 200),
        QUORVANE_COLUMN(LocationCache, ServerTimeCache, 200),
    }};
};

template <> struct RecordTable<LocationModel> {
    // The table name is spelled locaion_table, and other code uses that same text, such as the
    // benchmark's drop statement, so both must stay identical. The benchmark's import drops and
    // recreates this table before writing each position.
    static constexpr std::string_view table = "locaion_table";
    static constexpr std::array<Column<LocationModel>, 17> columns{{
        QUORVANE_COLUMN(LocationModel, Device, 500),
        QUORVANE_COLUMN(LocationModel, Altitude, 200),
        QUORVANE_COLUMN(LocationModel, Course, 300),
        QUORVANE_COLUMN(LocationModel, LocationType, 500),
        QUORVANE_COLUMN(LocationModel, CreateTime, 200),
        QUORVANE_COLUMN(LocationModel, Electricity, 200),
        QUORVANE_COLUMN(LocationModel, GSM, 200),
        QUORVANE_COLUMN(LocationModel, Step, 200),
        QUORVANE_COLUMN(LocationModel, Health, 200),
        QUORVANE_COLUMN(LocationModel, Latitude, 300),
        QUORVANE_COLUMN(LocationModel, Longitude, 500),
        QUORVANE_COLUMN(LocationModel, Online, 200),
        QUORVANE_COLUMN(LocationModel, SatelliteNumber, 200),
        QUORVANE_COLUMN(LocationModel, ServerTime, 200),
        QUORVANE_COLUMN(LocationModel, Speed, 200),
        QUORVANE_COLUMN(LocationModel, UpdateTime, 200),
        QUORVANE_COLUMN(LocationModel, DeviceTime, 200),
    }};
};

template <> struct RecordTable<PhotoModel> {
    // Twelve columns in PhotoModel's field order; Address declares 1000. The benchmark's import
    // neither creates nor fills this table.
    static constexpr std::string_view table = "photo_table";
    static constexpr std::array<Column<PhotoModel>, 12> columns{{
        QUORVANE_COLUMN(PhotoModel, DevicePhotoId, 500),
        QUORVANE_COLUMN(PhotoModel, DeviceID, 200),
        QUORVANE_COLUMN(PhotoModel, Source, 300),
        QUORVANE_COLUMN(PhotoModel, DeviceTime, 500),
        QUORVANE_COLUMN(PhotoModel, Latitude, 200),
        QUORVANE_COLUMN(PhotoModel, Longitude, 200),
        QUORVANE_COLUMN(PhotoModel, Mark, 200),
        QUORVANE_COLUMN(PhotoModel, Path, 300),
        QUORVANE_COLUMN(PhotoModel, Length, 500),
        QUORVANE_COLUMN(PhotoModel, CreateTime, 200),
        QUORVANE_COLUMN(PhotoModel, UpdateTime, 200),
        QUORVANE_COLUMN(PhotoModel, Address, 1000),
    }};
};

#undef QUORVANE_COLUMN

// A table's names, for checking names that reach SQL text.
struct TableSchema {
    // Views the RecordTable's constexpr table literal, so a pointer from findStoreTable can be
    // kept for the program's life.
    std::string_view name;
    // Column names in the array's order; findStoreColumn returns one of these views, so a caller
    // puts the declared spelling, such as weekAlarm1 for WEEKALARM1, into SQL text.
    std::vector<std::string_view> columns;
};

// The ten tables, in the order above.
const std::vector<TableSchema>& storeTables();
// The table so named, matched without regard to ASCII case as SQLite matches names.
const TableSchema* findStoreTable(std::string_view name);
// The column's name as declared, matched without regard to ASCII case; absent when the table has none.
std::optional<std::string_view> findStoreColumn(const TableSchema& table, std::string_view name);

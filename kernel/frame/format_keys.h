#pragma once
// The keys (group, number) of every format the shipped catalogue holds. The
// catalogue comes with the program, not from the user: the start-up checks
// that each of these is there and reads as a format, so that a catalogue cut
// short or overwritten is told at once as the program's own fault, not later
// as " FOUT ERROR:" lines in the middle of a report.

#include <array>
#include <cstdint>
#include <utility>

namespace vz::kernel::frame {

inline constexpr std::array<std::pair<std::int16_t, std::int16_t>, 115> kShippedFormatKeys = {
    {{1, 8},    {1, 2},    {1, 3},    {1, 4},    {1, 5},    {1, 6},    {1, 11},    {1, 111},   {1, 42},    {1, 106},
     {7, 49},   {7, 50},   {7, 51},   {7, 52},   {7, 53},   {7, 54},   {7, 55},    {7, 56},    {7, 57},    {7, 58},
     {7, 59},   {7, 60},   {7, 61},   {7, 62},   {7, 63},   {7, 64},   {7, 65},    {7, 66},    {7, 70},    {7, 163},
     {7, 165},  {7, 263},  {13, 11},  {13, 12},  {13, 13},  {13, 14},  {13, 15},   {13, 16},   {13, 17},   {13, 19},
     {13, 20},  {13, 21},  {13, 22},  {13, 23},  {13, 24},  {13, 25},  {13, 26},   {13, 99},   {13, 1019}, {13, 7},
     {13, 45},  {1, 1},    {1, 7},    {1, 12},   {1, 13},   {1, 14},   {1, 25},    {1, 15},    {1, 16},    {1, 17},
     {2, 17},   {2, 16},   {2, 18},   {2, 19},   {2, 20},   {5, 45},   {5, 3001},  {5, 3002},  {5, 3003},  {5, 3004},
     {13, 100}, {13, 101}, {13, 102}, {13, 103}, {13, 104}, {13, 105}, {13, 106},  {4, 5},     {4, 1000},  {4, 1001},
     {3, 6664}, {3, 6667}, {3, 9000}, {3, 9994}, {3, 9996}, {3, 9998}, {5, 421},   {13, 1},    {13, 110},  {13, 111},
     {13, 112}, {13, 113}, {13, 114}, {13, 115}, {13, 116}, {13, 117}, {113, 120}, {113, 121}, {5, 90},    {5, 91},
     {5, 92},   {5, 93},   {5, 97},   {5, 101},  {5, 200},  {3, 9997}, {13, 4545}, {2, 23},    {2, 24},    {2, 222},
     {3, 6660}, {3, 6661}, {5, 94},   {5, 95},   {5, 96}}};

}  // namespace vz::kernel::frame

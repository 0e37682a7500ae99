#pragma once
// The converter models' codes (values of Device_Model): constants every layer may name.

// Model codes (values of Device_Model).
enum : int {
    MODEL_PELMO = 0,
    MODEL_BRELIX = 1,
    MODEL_DASKEL = 2,
    MODEL_MIRKEL = 3,
    MODEL_VENDRA = 4,
    MODEL_KALVO = 5,
    MODEL_GARVO = 6,
    MODEL_LUNTAR = 7,
    MODEL_SULVO = 8,
    MODEL_HESKAR = 9,
    MODEL_COBRIN = 10,
    MODEL_QUIBBO = 1006,
};

// Daskel's data area: its positions, the last NUM_DM1_BYTES_Daskel of them the DM1 alarms' area.
constexpr int NUM_DATA_BYTES_Daskel = 2000;
constexpr int NUM_DM1_BYTES_Daskel = 100;

// The twelve model codes in table order (index 0..10 for models 0..10, index 11 for Quibbo).
extern const int All_Models[12];

// The program's menu and dialog resources and their numbers.
#pragma once

#define IDR_MENU "IDR_MENU"

#define IDD_SOUND 111
#define IDD_VERSION 118

#define IDC_CDDA_DRIVE 1019
#define IDC_VOICE_VOLUME 1023
#define IDC_SE_VOLUME 1024
#define IDC_BGM_VOLUME 1025
#define IDC_USE_VOICE 1015
#define IDC_USE_SE 1016
#define IDC_USE_BGM 1017
#define IDC_VERSION_TEXT 1022

#define IDM_EXIT 40001
#define IDM_WINDOW 40002
#define IDM_FULLSCREEN8 40003
#define IDM_FULLSCREEN16 40004
#define IDM_FULLSCREEN24 40006
#define IDM_VERSION 40011
#define IDM_FULLSCREEN32 40010
#define IDM_BACK_TO_TITLE 40023
#define IDM_SOUND_SETTING 40025

// Makes the menu and the two dialogs known to the window layer; repeated calls do nothing.
void RegisterGameResources();

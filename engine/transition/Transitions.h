// The built-in transition effects, callable directly with a phase from 0 to 256, and the
// workers behind the stripes and smear wipes.
#pragma once

#include "engine/transition/TransitionBlt.h"

#define LUNO_TRANSITION_DECL(n)                                                                  \
  int Transition##n(CAbstractPlane* dst, CAbstractPlane* src, int x, int y, int phase, int kind, \
                    int rate, const RECT* clip)

// Numbers 0 and 1 share Transition00.
LUNO_TRANSITION_DECL(00);
LUNO_TRANSITION_DECL(02);
LUNO_TRANSITION_DECL(03);
LUNO_TRANSITION_DECL(04);
LUNO_TRANSITION_DECL(05);
LUNO_TRANSITION_DECL(06);
LUNO_TRANSITION_DECL(07);
LUNO_TRANSITION_DECL(08);
LUNO_TRANSITION_DECL(09);
LUNO_TRANSITION_DECL(10);
LUNO_TRANSITION_DECL(11);
LUNO_TRANSITION_DECL(12);
LUNO_TRANSITION_DECL(13);
LUNO_TRANSITION_DECL(14);
LUNO_TRANSITION_DECL(15);
LUNO_TRANSITION_DECL(16);
LUNO_TRANSITION_DECL(17);
LUNO_TRANSITION_DECL(18);
LUNO_TRANSITION_DECL(19);
LUNO_TRANSITION_DECL(20);
LUNO_TRANSITION_DECL(21);
LUNO_TRANSITION_DECL(22);
LUNO_TRANSITION_DECL(23);
LUNO_TRANSITION_DECL(24);
LUNO_TRANSITION_DECL(25);
LUNO_TRANSITION_DECL(26);
LUNO_TRANSITION_DECL(27);
LUNO_TRANSITION_DECL(28);
LUNO_TRANSITION_DECL(29);
LUNO_TRANSITION_DECL(30);
LUNO_TRANSITION_DECL(31);
LUNO_TRANSITION_DECL(32);
LUNO_TRANSITION_DECL(33);
LUNO_TRANSITION_DECL(34);
LUNO_TRANSITION_DECL(35);
LUNO_TRANSITION_DECL(36);
LUNO_TRANSITION_DECL(37);
LUNO_TRANSITION_DECL(38);
LUNO_TRANSITION_DECL(39);
LUNO_TRANSITION_DECL(40);
LUNO_TRANSITION_DECL(41);
LUNO_TRANSITION_DECL(42);
LUNO_TRANSITION_DECL(43);
LUNO_TRANSITION_DECL(44);
LUNO_TRANSITION_DECL(45);
LUNO_TRANSITION_DECL(46);
LUNO_TRANSITION_DECL(47);
LUNO_TRANSITION_DECL(48);
LUNO_TRANSITION_DECL(49);
LUNO_TRANSITION_DECL(50);
LUNO_TRANSITION_DECL(51);
LUNO_TRANSITION_DECL(52);
LUNO_TRANSITION_DECL(53);
LUNO_TRANSITION_DECL(54);
LUNO_TRANSITION_DECL(55);
LUNO_TRANSITION_DECL(56);
LUNO_TRANSITION_DECL(57);
LUNO_TRANSITION_DECL(58);
LUNO_TRANSITION_DECL(59);
LUNO_TRANSITION_DECL(60);
LUNO_TRANSITION_DECL(61);
LUNO_TRANSITION_DECL(62);
LUNO_TRANSITION_DECL(63);
LUNO_TRANSITION_DECL(64);
LUNO_TRANSITION_DECL(65);
LUNO_TRANSITION_DECL(66);
LUNO_TRANSITION_DECL(67);
LUNO_TRANSITION_DECL(68);
LUNO_TRANSITION_DECL(69);
LUNO_TRANSITION_DECL(70);
LUNO_TRANSITION_DECL(71);
LUNO_TRANSITION_DECL(72);
LUNO_TRANSITION_DECL(73);
LUNO_TRANSITION_DECL(74);
LUNO_TRANSITION_DECL(75);
LUNO_TRANSITION_DECL(76);
LUNO_TRANSITION_DECL(77);
LUNO_TRANSITION_DECL(78);
LUNO_TRANSITION_DECL(79);
LUNO_TRANSITION_DECL(80);
LUNO_TRANSITION_DECL(81);
LUNO_TRANSITION_DECL(82);

#undef LUNO_TRANSITION_DECL

// Bands that start one after another and grow across (X) or down (Y); flag 1 from the left
// or top edge, 0 from the right or bottom. Note the source comes first.
int TransitionStripesX(CAbstractPlane* src, CAbstractPlane* dst, int x, int y, int phase,
                       BYTE flag, int kind, int rate, int band, const RECT* clip);
int TransitionStripesY(CAbstractPlane* src, CAbstractPlane* dst, int x, int y, int phase,
                       BYTE flag, int kind, int rate, int band, const RECT* clip);
// A straight edge sweeping across (X) or down (Y) with the source line at the edge stretched
// over the rest of the destination; flag 1 reveals the right or bottom part.
int TransitionWipeX(CAbstractPlane* src, CAbstractPlane* dst, int x, int y, int phase, BYTE flag,
                    int kind, int rate, const RECT* clip);
int TransitionWipeY(CAbstractPlane* src, CAbstractPlane* dst, int x, int y, int phase, BYTE flag,
                    int kind, int rate, const RECT* clip);

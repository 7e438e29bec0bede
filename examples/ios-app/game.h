#ifndef EXAMPLE_GAME_H
#define EXAMPLE_GAME_H

/* What the game's C++ offers the app's C or Objective-C side. */

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Binds the engine to the calling thread, initialises the ads manager and
 * loads the rewarded video. */
void ExampleGame_Start(const char* publisherKey);
/* One engine frame; true once the game is over. */
bool ExampleGame_Frame(void);
/* How the game ended, for as long as the game lives. */
const char* ExampleGame_Outcome(void);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* EXAMPLE_GAME_H */

#ifndef EXAMPLE_REWARD_GAME_H
#define EXAMPLE_REWARD_GAME_H

/* A whole game in a few lines, for the examples of the app roads: it loads
 * a rewarded video through the ads manager, shows it once it is ready and
 * listens on the API's close list. Its C functions are what the app's side
 * (C, Objective-C, or JNI natives) drives it with. */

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

#endif /* EXAMPLE_REWARD_GAME_H */

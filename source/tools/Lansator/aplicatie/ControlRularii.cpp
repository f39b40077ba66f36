/*
 * Holds the definition of the run control shared across the program.
 */
#include "aplicatie/ControlRularii.h"

lansator::ControlRulare controlRulare;
